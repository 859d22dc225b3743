#pragma once
#include "scene/solids/SolidComponent.h"

#include <string>

namespace Tovu {

// An invisible point of a room's scenery that becomes a node of the room's
// visibility graph for path finding. Its sphere, of radius 0, holds the
// point wherever the last matrix walk put it. The kind is made by the
// extension "visb" alone: no file is read.
class VisibilityPoint : public SolidComponent {
public:
    VisibilityPoint();
    ~VisibilityPoint() override;

    SharedPtr<SolidComponent> Clone() const override;
    void Draw() override {}
    int DrawVisible(const Frustum&) override { return 0; }
    // Always true: the point starts at the origin.
    bool Load(const std::string& fileName) override;
    int GetNumberOfPolygons() const override { return 0; }
    void CreateCollisionPolys(const Matrix& m) override;
    // The point becomes the origin carried through m.
    void StoreTransform(const Matrix& m) override;
    void CreateBoundingSphere(const Matrix& m) override;
    void AddVisibilityPoints(VisibilityPointSink& sink) override;
};

}
