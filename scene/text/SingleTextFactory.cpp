/*
 * Turns a string into a tree of letter solids. Create walks the text with a running position: it
 * loads a letter, has the colourizer wrap it, places the result and advances by the letter's
 * measured width. CreateMultiLine splits the text, has Create build each line and stacks the
 * results. When the caller gives no colourizer, both fall back on the lists made by Init, which is
 * hooked into the engine's loading steps.
 */
#include "scene/text/SingleTextFactory.h"

#include "foundation/core/Colour.h"
#include "foundation/core/Singleton.h"
#include "foundation/files/File.h"
#include "foundation/math/Angle.h"
#include "foundation/math/BoundingBox.h"
#include "foundation/math/Matrix.h"
#include "engine/core/LoadStep.h"
#include "scene/solids/SolidComposite.h"
#include "scene/solids/SolidExtents.h"
#include "scene/text/TextColourizer.h"

#include <cctype>
#include <cmath>

namespace Tovu {

namespace {

constexpr float kLineHeight = 1.6f;
// The digit one is drawn narrow but spaced as if wider.
constexpr float kOneAdvance = 1.25f;

void InitTextFactory()
{
    Singleton<SingleTextFactory>::Instance()->Init();
}

// The engine's first loading step makes the standard colour lists.
const bool s_textFactoryPluggedIn = (GetLoadStepHooks().initTextFactory = &InitTextFactory, true);

bool HasLetter(char c)
{
    // std::isalpha and std::isdigit are undefined for negative values other than EOF, which a
    // plain char can hold, so the code is made unsigned first.
    const unsigned char u = static_cast<unsigned char>(c);
    return std::isalpha(u) || std::isdigit(u) || c == ' ' || c == '!' || c == '-' || c == '.';
}

// Null, without a message, when the letter has no file: texts are rebuilt
// on every key press of text entry, and a letter the font lacks is no error.
// A letter file that is there but damaged is reported as any solid is.
SharedPtr<SolidComponent> LoadLetter(const std::string& fileName)
{
    {
        // The inner block destroys the probe before LoadSolid is called with the same name.
        File probe(true, File::kImplGlue);
        if (!probe.OpenRead(fileName))
            return SharedPtr<SolidComponent>();
    }
    return SolidComponent::LoadSolid(fileName);
}

// The x extent of the letter's solid leaves, 0 when it has none.
float LetterWidth(SolidComponent& letter)
{
    Matrix identity;
    identity.SetIdentity();
    letter.StoreTransform(identity);
    BoundingBox box;
    ExtendBySolid(box, &letter);
    const float width = box.GetXMax() - box.GetXMin();
    // A box whose maximum is not above its minimum counts as no width, so it cannot pull the next
    // letter backwards.
    return width > 0.0f ? width : 0.0f;
}

SharedPtr<TextColourizer> ColourList(const std::vector<Colour>& colours)
{
    SharedPtr<TextColourizerColourList> list(new TextColourizerColourList);
    for (const Colour& colour : colours)
        list->AddColour(colour);
    return list;
}

}

SingleTextFactory::SingleTextFactory() = default;

SingleTextFactory::~SingleTextFactory() = default;

void SingleTextFactory::Init()
{
    // Emptying the vector first keeps a second Init at three lists. It also lets go of the old
    // ones, so a pointer from GetColourList should not be kept across Init.
    m_colourLists.clear();
    m_colourLists.push_back(ColourList({{0, 1, 1, 1}, {1, 1, 1, 1}, {0, 0, 1, 1}}));
    m_colourLists.push_back(ColourList(
        {{1, 0, 0, 1}, {1, 1, 0, 1}, {0, 1, 1, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 0.5f, 0, 1}, {1, 0.5f, 1, 1}}));
    m_colourLists.push_back(ColourList({{1, 1, 1, 1}}));
    m_currentList = 2;
}

TextColourizerColourList* SingleTextFactory::GetColourList() const
{
    // Before Init the vector is empty, so the starting index 2 is out of range and gives null.
    if (m_currentList < 0 || m_currentList >= static_cast<int>(m_colourLists.size()))
        return nullptr;
    // The cast holds because each entry comes from ColourList, which makes nothing but
    // TextColourizerColourList objects.
    return static_cast<TextColourizerColourList*>(m_colourLists[size_t(m_currentList)].GetPtr());
}

std::string SingleTextFactory::LetterFileName(char c)
{
    return c == ' ' ? std::string("_space_.comp") : std::string("_") + c + "_.comp";
}

SharedPtr<SolidComponent> SingleTextFactory::Create(const std::string& text, TextColourizer* colourizer,
                                                    bool centre, float spacing, const TextArc* arc)
{
    if (!colourizer)
        colourizer = GetColourList();
    SharedPtr<SolidComposite> result(new SolidComposite);
    float s = 0.0f;
    for (char c : text) {
        if (!HasLetter(c)) {
            s += spacing;
            continue;
        }
        SharedPtr<SolidComponent> letter = LoadLetter(LetterFileName(c));
        if (!letter) {
            // With a spacing of 1.2, a space without a file advances 0.6 and any other missing
            // letter 1.2. Neither reaches the colourizer, so no colour is used up.
            s += c == ' ' ? 0.5f * spacing : spacing;
            continue;
        }
        SharedPtr<SolidComponent> placed = colourizer ? colourizer->Colourize(letter) : letter;
        Orientation& orientation = placed->GetOrientation();
        float x = s;
        float z = 0.0f;
        float yRot = 0.0f;
        if (arc) {
            // Polar placement: s is both the distance from the origin and the source of the angle.
            // With perUnit 3 and start 0, s = 10 gives 30 degrees, x = 8.66, z = -5 and a turn of
            // 60. The turn is doubled because a circle's tangent turns by twice the angle of the
            // chord.
            const float angle = s * arc->perUnit + arc->start;
            x = s * std::sin(DegToRad(angle + 90.0f));
            z = s * std::cos(DegToRad(angle + 90.0f));
            yRot = 2.0f * angle;
        }
        orientation.SetVertex(VertexBase(x, orientation.GetY(), z));
        orientation.SetXRot(90.0f);
        orientation.SetYRot(yRot);
        result->AddComponent(placed);

        const float width = LetterWidth(*letter);
        // A "1" of width 0.4 at spacing 1.2 advances 0.6 instead of 0.48.
        s += width * spacing * (c == '1' ? kOneAdvance : 1.0f);
    }
    if (centre) {
        // The shift has to wait until here, as the full length is known only after the last
        // letter. That length includes the spacing after the last letter.
        for (int i = 0; i < result->GetNumComponents(); ++i) {
            Orientation& orientation = result->GetComponent(i)->GetOrientation();
            VertexBase position = orientation.GetVertex();
            position.x -= s / 2.0f;
            orientation.SetVertex(position);
        }
    }
    return result;
}

SharedPtr<SolidComponent> SingleTextFactory::CreateMultiLine(const std::string& text, TextColourizer* colourizer,
                                                             bool centre, float spacing, const TextArc* arc)
{
    // Starting with one line means an empty text still gives one empty line; "a$$b" gives three,
    // the middle one empty.
    std::vector<std::string> lines(1);
    for (char c : text) {
        if (c == '$')
            lines.emplace_back();
        else
            lines.back() += c;
    }
    SharedPtr<SolidComposite> result(new SolidComposite);
    // Three lines stand at y = 1.6, 0 and -1.6; two at 0.8 and -0.8.
    float y = (static_cast<float>(lines.size()) - 1.0f) * 0.5f * kLineHeight;
    for (const std::string& line : lines) {
        SharedPtr<SolidComponent> solid = Create(line, colourizer, centre, spacing, arc);
        VertexBase position = solid->GetOrientation().GetVertex();
        position.y = y;
        solid->GetOrientation().SetVertex(position);
        result->AddComponent(solid);
        y -= kLineHeight;
    }
    return result;
}

}
