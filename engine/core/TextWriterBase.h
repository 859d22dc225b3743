#pragma once
#include <string>

namespace Tovu {

// What the engine asks of its on-screen message writer. The scene's text
// writer implements it and is plugged into the engine at start-up
// (SingleEngine::SetTextWriter); the engine itself only adds lines from its
// error reporter, clears them when states change and draws them last in
// every frame.
class TextWriterBase {
public:
    virtual ~TextWriterBase() = default;
    virtual void AddLine(const std::string& line) = 0;
    virtual void Clear() = 0;
    virtual void Draw() = 0;
};

}
