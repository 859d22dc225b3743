#pragma once
#include "foundation/files/File.h"
#include "tests/support/LevelTestFiles.h"

#include <gtest/gtest.h>

#include <string>

namespace Tovu {

// Expects load, called with a memory file holding the level-factory text of
// body, to return false and to print message among what it prints.
template <class Load>
void ExpectLoadRefused(const std::string& body, const std::string& message, Load load)
{
    SharedPtr<File> file = MemoryFile(FactoryText(body));
    testing::internal::CaptureStdout();
    const bool isLoaded = load(file.GetPtr());
    const std::string output = testing::internal::GetCapturedStdout();
    EXPECT_FALSE(isLoaded);
    EXPECT_NE(std::string::npos, output.find(message)) << output;
}

}
