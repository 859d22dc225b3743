/*
 * Loads a line of text with its overlay position from a language-specific file and prints it
 * through the message writer whenever the node is drawn. Load opens the file and LoadData reads
 * the fields in a fixed order.
 */
#include "scene/text/TextLeaf.h"

#include "foundation/files/File.h"
#include "foundation/core/Singleton.h"
#include "engine/core/SingleEngine.h"
#include "scene/text/TextWriter.h"

namespace Tovu {

TextLeaf::TextLeaf() = default;

TextLeaf::~TextLeaf() = default;

SharedPtr<SolidComponent> TextLeaf::Clone() const
{
    return SharedPtr<SolidComponent>(new TextLeaf(*this));
}

void TextLeaf::Draw()
{
    if (TextWriter* writer = TextWriter::Get())
        writer->Print(m_x, m_y, m_text);
}

int TextLeaf::DrawVisible(const Frustum&)
{
    Draw();
    return 0;
}

bool TextLeaf::Load(const std::string& fileName)
{
    const std::string language = Singleton<SingleEngine>::Instance()->GetConfigValue("language");
    File file(true, File::kImplGlue);
    if (!file.OpenRead(language + "-" + fileName)) {
        file.ReportError("Couldn't open file.");
        return false;
    }
    // The node is named without the language prefix. The name is set before the data is read, so
    // it stays even when LoadData fails.
    SetName(fileName);
    return LoadData(file);
}

bool TextLeaf::LoadData(File& file)
{
    // Values go straight into the members, so a failure further on leaves the earlier ones
    // changed.
    if (!file.GetFloat(m_x)) {
        file.ReportError("Expected text X coord.");
        return false;
    }
    if (!file.GetFloat(m_y)) {
        file.ReportError("Expected text Y coord.");
        return false;
    }
    if (!file.GetDataLine(m_text)) {
        file.ReportError("Expected text.");
        return false;
    }
    return true;
}

}
