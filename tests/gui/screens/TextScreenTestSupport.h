#pragma once
#include "foundation/files/File.h"
#include "foundation/files/FileImplGlue.h"
#include "foundation/files/GlueFile.h"
#include "foundation/render/TovuGL.h"
#include "engine/core/GameConfig.h"
#include "engine/core/SingleEngine.h"
#include "gui/styles/ScreenStyle.h"
#include "tests/support/DemoDataSupport.h"
#include "tests/support/RecordingState.h"
#include "tests/support/TovuGLRecorder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Tovu {

// The text screens over the build's data.glue (the shipped letters, cursor
// and background), a fresh engine with the built-in configuration, its
// clock at 0, and a recording renderer; no screen style.
class TextScreenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(DemoBuildDir().empty());
        ClearSceneCaches();
        m_gl = TovuGLRecorder::Install();
        TovuGL::Init();
        File::SetRoot(DemoBuildDir() + "/", "/");
        ASSERT_TRUE(FileImplGlue::OpenGlueFile("data.glue"));
        SetGameConfigDefaults();
        m_engine->SetTime(0.0);
        SetScreenStyle(SharedPtr<ScreenStyle>());
    }
    void TearDown() override
    {
        SetScreenStyle(SharedPtr<ScreenStyle>());
        ClearSceneCaches();
        // An archive that does not open puts File back on plain files.
        FileImplGlue::OpenGlueFile("no-such-archive.glue");
        File::SetRoot("", "/");
    }

    // Moves the engine's clock on by dt seconds (at most its largest time
    // step, 0.04).
    void Step(double dt)
    {
        m_time += dt;
        m_engine->SetTime(m_time);
    }
    const std::vector<std::string>& GlCalls() const { return m_gl->Calls(); }
    // The renderer calls beginning with the text.
    std::vector<std::string> GlCallsOf(const std::string& start)
    {
        std::vector<std::string> calls;
        for (const std::string& call : GlCalls()) {
            if (call.rfind(start, 0) == 0)
                calls.push_back(call);
        }
        return calls;
    }

    FreshEngine m_engine;
    SharedPtr<TovuGLRecorder> m_gl;
    double m_time = 0.0;
};

}
