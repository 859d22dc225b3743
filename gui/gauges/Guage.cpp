/*
 * Loads gauges and draws the bar kind. The bar's load runs the base load first and reads on from
 * where that stopped, so the order of the reads is the record's format.
 */
#include "gui/gauges/Guage.h"

#include "foundation/core/Singleton.h"
#include "foundation/files/File.h"
#include "engine/core/SingleEngine.h"

#include <algorithm>

namespace Tovu {

namespace {

// Reads top, left, bottom and right, one a line; false at the first missing.
bool ReadRectangle(File& file, float& top, float& left, float& bottom, float& right)
{
    // && goes left to right and stops at the first failure, which keeps the reads in file order.
    return file.GetFloat(top) && file.GetFloat(left) && file.GetFloat(bottom) && file.GetFloat(right);
}

}

Guage::Guage() = default;

Guage::~Guage() = default;

void Guage::Update()
{
}

bool Guage::Load(File* file)
{
    if (!file)
        return false;
    if (!m_background.LoadData(*file)) {
        file->ReportError("Failed to load guage background.");
        return false;
    }
    if (!m_foreground.LoadData(*file)) {
        file->ReportError("Failed to load guage foreground.");
        return false;
    }
    if (!ReadRectangle(*file, m_top, m_left, m_bottom, m_right)) {
        file->ReportError("Expected guage position (t, l, b, r).");
        return false;
    }
    return true;
}

PowerGuage::PowerGuage() = default;

PowerGuage::~PowerGuage() = default;

bool PowerGuage::Load(File* file)
{
    if (!Guage::Load(file))
        return false;
    if (!ReadRectangle(*file, m_barTop, m_barLeft, m_barBottom, m_barRight)) {
        file->ReportError("Expected foreground position for power guage.");
        return false;
    }
    return true;
}

void PowerGuage::Draw()
{
    // Drawn before the colour is pushed, so the bar's colour tints the foreground only.
    m_background.Draw(m_top, m_left, m_bottom, m_right);
    // Written so that a value that is not a number (0/0 from a maximum of
    // 0) fails the first test and becomes 0.
    if (!(m_value >= 0.0f))
        m_value = 0.0f;
    else if (m_value > 1.0f)
        m_value = 1.0f;
    const float width = m_barRight - m_barLeft;
    // A bar from 10 to 30 with origin 0 and value 0.25 has width 20 and is filled from 10 to 15.
    const float from = m_barLeft + width * m_origin;
    const float to = m_barLeft + width * m_value;
    SingleEngine* engine = Singleton<SingleEngine>::Instance();
    engine->PushColour(m_barColour.R(), m_barColour.G(), m_barColour.B(), m_barColour.A());
    // The ends are sorted because a bar whose right is less than its left has a negative width:
    // from 30 to 10 at 0.25, the ends are 30 and 25, drawn as 25 to 30.
    m_foreground.Draw(m_barTop, std::min(from, to), m_barBottom, std::max(from, to));
    engine->PopColour();
}

}
