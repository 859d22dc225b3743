#pragma once
#include "scene/solids/SolidComponent.h"

#include <string>

namespace Tovu {

class File;

// A scene node that prints a fixed text on the 2-D overlay, at a text-cell
// column and row, through the engine's message writer (its default font,
// with the drop shadow). Empty until loaded: column 0, row 0, no text.
//
// Its file is per language: the name asked for is looked up as the
// configuration value "language", "-" and that name. It holds, after its
// version, the column, the row and a line of text.
class TextLeaf : public SolidComponent {
public:
    TextLeaf();
    ~TextLeaf() override;

    SharedPtr<SolidComponent> Clone() const override;
    // Nothing is printed without the engine's message writer.
    void Draw() override;
    // Draws as Draw; the overlay has no polygons to count.
    int DrawVisible(const Frustum& frustum) override;
    bool Load(const std::string& fileName) override;
    int GetNumberOfPolygons() const override { return 0; }

    // Reads the column, the row and the text from an open file; false after
    // a message.
    virtual bool LoadData(File& file);

    float GetX() const { return m_x; }
    float GetY() const { return m_y; }
    const std::string& GetText() const { return m_text; }

private:
    float m_x = 0.0f;
    float m_y = 0.0f;
    std::string m_text;
};

}
