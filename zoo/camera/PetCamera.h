#pragma once
#include "world/cameras/SimpleTargetCamera.h"

namespace Tovu {

// STAND-IN for the zoo camera until it is built (the real class replaces
// this header): only the top-view flag, which house storeys and position
// mode set each frame and the zoo-play state clears; it does not change the
// view.
class PetCamera : public SimpleTargetCamera {
public:
    void SetTopView(bool isTopView) { m_isTopView = isTopView; }
    bool IsTopView() const { return m_isTopView; }

private:
    bool m_isTopView = false;
};

}
