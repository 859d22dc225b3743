/*
 * Runs the screen that lists the zoos held on a server and lets the player page through them and
 * pick one to download. Entering builds the fixed buttons and sends the request; the reply comes
 * later through SetListResult, which fills m_zoos and mounts the shown page's tiles in a fresh
 * menu. m_zoos and m_tiles run in parallel, one index per zoo, while m_first and m_last bound the
 * page. A page turn only starts the slides; later calls of Update settle the tiles and unmount
 * those that left. The buttons hold no pointer to the screen: their actions look it up by its
 * state name.
 */
#include "gameflow/online/EsPetListOnlineZoos.h"

#include "foundation/core/DecimalId.h"
#include "foundation/core/Singleton.h"
#include "foundation/core/StringUtils.h"
#include "engine/core/EngineAccess.h"
#include "engine/core/SingleEngine.h"
#include "scene/text/Font.h"
#include "scene/text/FontManager.h"
#include "scene/text/TextWriter.h"
#include "gui/buttons/GuiTextButton.h"
#include "gui/containers/GuiComposite.h"
#include "gui/containers/GuiMenu.h"
#include "gui/containers/GuiSendable.h"
#include "gui/styles/GameFont.h"
#include "gui/styles/ScreenStyle.h"
#include "gameflow/online/PetOnline.h"
#include "gameflow/online/ZooVisit.h"

#include <algorithm>

namespace Tovu {

namespace {

// The comma expression registers the state while this constant is initialised, then yields true
// for it. The instance made here is the one that ZooList looks up by name.
const bool s_isRegistered = (Singleton<SingleEngine>::Instance()->RegisterEngineState(
                                 EsPetListOnlineZoos::kStateName, new EsPetListOnlineZoos),
                             true);

constexpr const char* kMainMenuState = "pet-main-menu";
constexpr const char* kBackButtonFile = "vant-options-back-button.txt";
constexpr const char* kPrevButtonFile = "more1.txt";
constexpr const char* kNextButtonFile = "more2.txt";
constexpr const char* kZooButtonFile = "vant-player-button.txt";
// Counted from 0: the back, previous and next buttons are children 0 to 2, so the menu has to be
// added fourth. Another button in BuildGui would shift it.
constexpr int kZooMenuChild = 3;
constexpr float kPageButtonWidth = 4.0f;
constexpr float kPageButtonHeight = 2.0f;
constexpr float kPageButtonsTop = 12.0f;
constexpr float kPrevLeft = 0.0f;
constexpr float kNextLeft = 20.0f;
constexpr float kZooButtonWidth = 10.0f;
constexpr float kZooButtonHeight = 2.0f;
// A zoo button off its page waits here, below the screen.
constexpr float kOffPageTop = 20.0f;
// Tiles stand 2 rows apart inside the menu, so the four of a page start at rows 3, 5, 7 and 9, and
// the last ends at 11, above the page buttons at 12.
constexpr float kMenuTop = 3.0f;
constexpr float kMenuLeft = 7.5f;
// A page turn slides the buttons this many columns, in this many seconds.
constexpr float kPageSlide = 20.0f;
constexpr float kSlideSeconds = 0.2f;
// The stage of a tile whose slide along its row is over.
constexpr int kSlideOverStage = 2;
constexpr float kStatusRow = 1.0f;
// A caption is drawn 3.7 times its measured width (by its font size) wide;
// one that would pass the button's edges is cut short.
constexpr float kCaptionScale = 3.7f;
constexpr float kCaptionMargin = 0.6f;
// More characters than any button holds: a longer name is cut to this
// before it is measured.
constexpr size_t kMaxCaptionChars = 64;

constexpr const char* kAsking = "Asking the zoo server for its zoos...";
constexpr const char* kChoose = "Choose a zoo to visit.";
constexpr const char* kNoZoos = "No zoo has been put online yet.";
constexpr const char* kUnanswered = "The zoo server did not answer. Try again later.";
constexpr const char* kUnreadable = "The zoo server's answer could not be read.";
constexpr const char* kFetching = "Fetching the zoo...";
constexpr const char* kNotFetched = "That zoo could not be fetched. Try again later.";

Font* ButtonFont()
{
    return GetGameFont();
}

float BackButtonLeft()
{
    // Read from the configuration on the first call and then kept, so a later change of the value
    // has no effect.
    static const float s_left = Engine()->GetConfigFloat("vant_choose_button_x1");
    return s_left;
}

EsPetListOnlineZoos* ZooList()
{
    // The cast gives null for a state of another type, so callers test the result before using it.
    return dynamic_cast<EsPetListOnlineZoos*>(Engine()->GetEngineState(EsPetListOnlineZoos::kStateName).GetPtr());
}

void BackToTheMainMenu()
{
    Engine()->ChangeState(kMainMenuState, 1);
}

void PreviousPage()
{
    if (EsPetListOnlineZoos* list = ZooList())
        list->PagePrev();
}

void NextPage()
{
    if (EsPetListOnlineZoos* list = ZooList())
        list->PageNext();
}

// A page button or the back button: its file's look and caption, the
// screen's size and place. Null after the file's report when it does not
// load.
SharedPtr<GuiTextButton> LoadButton(const char* fileName, float top, float left, GuiElement::CommandFunc action)
{
    SharedPtr<GuiTextButton> button =
        LoadTextButton(fileName, ButtonFont(), kPageButtonWidth, kPageButtonHeight, top, left, action);
    if (!button)
        Engine()->ReportError(std::string("Failed to load the zoo list's button ") + fileName);
    return button;
}

// The zoo id: an optional sign and decimal digits, and nothing beyond an
// int. False for anything else.
bool ReadZooId(const std::string& text, int& id)
{
    DecimalIdForm form;
    form.isSignAllowed = true;
    return ReadDecimalId(text, form, id);
}

// The label as the button can show it: cut short, with "...", when it would
// pass the button's edges.
std::string FitCaption(GuiTextButton& button, const std::string& label)
{
    // The width left for text, in the units of GetTextWidth. A button 10 wide with font size 1 has
    // (10 - 0.6) / 3.7, about 2.54. Size and font must therefore be set before this is called.
    const float room = (button.GetWidth() - kCaptionMargin) / (kCaptionScale * button.GetFontSize());
    if (label.size() <= kMaxCaptionChars) {
        button.SetText(label);
        if (button.GetTextWidth() <= room)
            return label;
    }
    // The loop drops a character before it measures, so a label of 65 characters is first tried as
    // 63 plus the dots. Each try overwrites the button's text, which is why the caller sets the
    // returned caption again. If nothing fits, the dots alone are returned.
    std::string cut = label.substr(0, kMaxCaptionChars);
    while (!cut.empty()) {
        cut.pop_back();
        button.SetText(cut + "...");
        if (button.GetTextWidth() <= room)
            return cut + "...";
    }
    return "...";
}

}

DownloadCommand::DownloadCommand(int zooId) : m_zooId(zooId) {}

DownloadCommand::~DownloadCommand() = default;

bool DownloadCommand::Do()
{
    PetCommand::Do();
    EsPetListOnlineZoos* list = ZooList();
    // The visit number ties the request to this entry into the screen. Without a list it is 0,
    // which no entry has, since counting starts at 1. The status line changes only if Download
    // returns true.
    if (Singleton<PetOnline>::Instance()->Download(m_zooId, list ? list->GetVisit() : 0) && list)
        list->OnDownloadQueued();
    return false;
}

EsPetListOnlineZoos::EsPetListOnlineZoos() = default;

EsPetListOnlineZoos::~EsPetListOnlineZoos() = default;

bool EsPetListOnlineZoos::Load()
{
    return true;
}

void EsPetListOnlineZoos::SetActive(bool active)
{
    EngineStateText::SetActive(active);
    if (!active) {
        // A zoo still loading is not played once the player has left.
        Singleton<ZooVisit>::Instance()->Stop();
        return;
    }
    // Raised before anything is requested, so downloads chosen from now on carry a number
    // different from those of earlier entries.
    ++m_visit;
    BuildGui();
    m_status = kAsking;
    // Refused while an earlier list request is still out: its reply
    // brings the zoos.
    Singleton<PetOnline>::Instance()->ListZoos();
    // Together with m_last this puts the screen back on its first page; ShowList does not reset
    // them itself.
    m_first = 0;
    m_last = kZoosPerPage;
}

void EsPetListOnlineZoos::Update()
{
    // Handling a reply can replace the menu and the tiles, so settling comes second and works on
    // the current ones.
    Singleton<PetOnline>::Instance()->Update();
    SettlePage();
}

void EsPetListOnlineZoos::Draw()
{
    // A chosen zoo loads a share a frame, the list drawn meanwhile.
    Singleton<ZooVisit>::Instance()->Work();
    ScreenStyleDrawBg();
    ScreenStyleDrawFg();
}

void EsPetListOnlineZoos::Draw2d()
{
    ScreenStyleDraw2dBg();
    if (m_screen)
        m_screen->Render();
    TextWriter* writer = TextWriter::Get();
    if (writer && !m_status.empty())
        writer->PrintCentre(kStatusRow, m_status, ButtonFont());
    ScreenStyleDraw2dFg();
}

void EsPetListOnlineZoos::OnMousePos(int x, int y)
{
    if (m_screen)
        m_screen->OnMousePos(x, y);
}

void EsPetListOnlineZoos::OnMouseButton(bool down, bool ctrl, bool shift)
{
    if (m_screen)
        m_screen->OnMouseButton(down, ctrl, shift);
}

void EsPetListOnlineZoos::BuildGui()
{
    // A new composite drops the old buttons and menu together. Until ShowList adds a menu,
    // GetZooMenu finds none and the page buttons do nothing.
    m_screen = new GuiComposite;
    m_menu = SharedPtr<GuiMenu>();
    const struct {
        const char* file;
        float left;
        GuiElement::CommandFunc action;
    } kButtons[] = {
        {kBackButtonFile, BackButtonLeft(), &BackToTheMainMenu},
        {kPrevButtonFile, kPrevLeft, &PreviousPage},
        {kNextButtonFile, kNextLeft, &NextPage},
    };
    for (const auto& b : kButtons) {
        SharedPtr<GuiTextButton> button = LoadButton(b.file, kPageButtonsTop, b.left, b.action);
        if (!button)
            return;
        m_screen->AddChild(button);
    }
}

void EsPetListOnlineZoos::SetListResult(const XmlNode& root)
{
    // Stored first, because ShowList reads the reply from the member.
    m_reply = root;
    ShowList();
}

void EsPetListOnlineZoos::OnListFailed(const std::string&)
{
    // The reason passed in is not shown; only the status line changes, and the buttons stay as
    // they are.
    m_status = kUnanswered;
}

void EsPetListOnlineZoos::OnDownloadFailed(const std::string&)
{
    m_status = kNotFetched;
}

void EsPetListOnlineZoos::OnDownloadQueued()
{
    m_status = kFetching;
}

void EsPetListOnlineZoos::ShowList()
{
    BuildGui();
    // Both lists are emptied before the reply is checked, so an unreadable answer leaves no zoos
    // of an earlier list behind.
    m_zoos.clear();
    m_tiles.clear();
    const XmlNode zoos = m_reply.GetChild(1).GetChild(1);
    if (zoos.GetName() != "zoos") {
        Engine()->ReportError("The zoo list's answer holds no \"zoos\" element.");
        m_status = kUnreadable;
        return;
    }
    int count = zoos.GetNumChildren();
    if (count > kMaxZoos) {
        Engine()->ReportError("The zoo list holds " + ToString(count) + " zoos; the first " + ToString(kMaxZoos) +
                              " are shown.");
        // The limit counts entries of the reply, before bad ids are left out: of 1200 entries with
        // 5 bad ones among the first 1000, 995 zoos are listed.
        count = kMaxZoos;
    }
    int skipped = 0;
    for (int i = 0; i < count; ++i) {
        const XmlNode zoo = zoos.GetChild(i);
        int id = 0;
        if (!ReadZooId(zoo.GetChild(0).GetText(0), id)) {
            ++skipped;
            continue;
        }
        m_zoos.push_back(ZooEntry{id, zoo.GetChild(1).GetText(0)});
    }
    if (skipped > 0)
        Engine()->ReportError("The zoo list left out " + ToString(skipped) + " zoos without a usable id.");
    // One empty slot for each accepted zoo keeps the indices of m_tiles and m_zoos equal; GetTile
    // fills the slots on demand.
    m_tiles.resize(m_zoos.size());
    // Each new list tries the button file again, even if it failed for the list before.
    m_isButtonFileLoading = true;
    m_menu = new GuiMenu;
    m_menu->SetFont(ButtonFont());
    m_menu->SetLocalPos(kMenuTop, kMenuLeft);
    m_screen->AddChild(m_menu);
    const int n = static_cast<int>(m_zoos.size());
    // The page is kept when a reply comes: with 6 zoos and m_first at 4, zoos 4 and 5 go to rows 0
    // and 2. Both bounds are needed, as m_last may lie beyond the list. ShowTile cannot return
    // null here, because the index stays below n.
    for (int j = 0; m_first + j < n && m_first + j < m_last; ++j)
        ShowTile(m_first + j)->SetLocalPos(2.0f * float(j), 0.0f);
    m_status = n > 0 ? kChoose : kNoZoos;
}

GuiSendable* EsPetListOnlineZoos::GetTile(int i)
{
    if (i < 0 || i >= static_cast<int>(m_tiles.size()))
        return nullptr;
    // Made once and then kept, so paging back shows the same tile and does not read the button
    // file again.
    if (!m_tiles[i])
        m_tiles[i] = MakeTile(m_zoos[i]);
    return m_tiles[i].GetPtr();
}

SharedPtr<GuiSendable> EsPetListOnlineZoos::MakeTile(const ZooEntry& zoo)
{
    SharedPtr<GuiTextButton> button(new GuiTextButton);
    button->SetFont(ButtonFont());
    // A button file that does not load costs one report, and every button
    // of the list goes without its look.
    if (m_isButtonFileLoading && !button->OpenAndLoad(kZooButtonFile)) {
        Engine()->ReportError(std::string("Failed to load the zoo list's button ") + kZooButtonFile);
        m_isButtonFileLoading = false;
        // The button whose load failed is thrown away for a plain one, which needs its font set
        // anew.
        button = new GuiTextButton;
        button->SetFont(ButtonFont());
    }
    // The size must be set before FitCaption, which works out the room for the text from the
    // button's width.
    button->SetSize(kZooButtonWidth, kZooButtonHeight);
    button->SetText(FitCaption(*button, zoo.label));
    button->SetCommand(new DownloadCommand(zoo.id));
    SharedPtr<GuiSendable> tile(new GuiSendable);
    tile->AddChild(button);
    tile->SetLocalPos(kOffPageTop, 0.0f);
    return tile;
}

GuiSendable* EsPetListOnlineZoos::ShowTile(int i)
{
    GuiSendable* tile = GetTile(i);
    if (!tile || !m_menu)
        return tile;
    // A tile may still be in the menu, for example when the player pages back while it slides
    // away. Adding it again would make it a child twice.
    for (int c = 0; c < m_menu->GetNumChildren(); ++c) {
        if (m_menu->GetChild(c).GetPtr() == tile)
            return tile;
    }
    m_menu->AddChild(m_tiles[i]);
    return tile;
}

GuiMenu* EsPetListOnlineZoos::GetZooMenu() const
{
    return m_screen ? dynamic_cast<GuiMenu*>(m_screen->GetChild(kZooMenuChild).GetPtr()) : nullptr;
}

int EsPetListOnlineZoos::GetNumZoos() const
{
    // Leaving and re-entering keeps the old m_zoos until a reply comes, so the menu decides
    // whether they count.
    return GetZooMenu() ? static_cast<int>(m_zoos.size()) : 0;
}

void EsPetListOnlineZoos::PageNext()
{
    // With 9 zoos m_first goes 0, 4, 8 and stops there, since 8 + 4 is not below 9. m_last is then
    // 12, past the end, so loops over a page also check the number of zoos.
    if (!GetZooMenu() || m_first + kZoosPerPage >= GetNumZoos())
        return;
    const int oldFirst = m_first;
    const int oldLast = m_last;
    m_first += kZoosPerPage;
    m_last += kZoosPerPage;
    ScrollPage(oldFirst, oldLast, m_first, m_last, -kPageSlide);
}

void EsPetListOnlineZoos::PagePrev()
{
    if (!GetZooMenu() || GetNumZoos() <= kZoosPerPage || m_first == 0)
        return;
    const int oldFirst = m_first;
    const int oldLast = m_last;
    // m_first moves in steps of kZoosPerPage from 0, so both bounds drop by the same amount and
    // stay one page apart.
    m_first = std::max(m_first - kZoosPerPage, 0);
    m_last -= kZoosPerPage;
    ScrollPage(oldFirst, oldLast, m_first, m_last, kPageSlide);
}

void EsPetListOnlineZoos::SettlePage()
{
    GuiMenu* menu = GetZooMenu();
    if (!menu)
        return;
    // The tiles of the page before go once their slide away is over: the
    // menu draws and moves only what can be seen.
    for (int c = menu->GetNumChildren() - 1; c >= 0; --c) {
        // Going from the last child down keeps the indices still to be visited valid when one is
        // removed. The tile itself lives on in m_tiles.
        auto* tile = dynamic_cast<GuiSendable*>(menu->GetChild(c).GetPtr());
        if (tile && tile->GetStage() >= kSlideOverStage && !IsOnPage(*tile))
            menu->RemoveChild(tile);
    }
    const int n = GetNumZoos();
    for (int j = 0; m_first + j < n && m_first + j < m_last; ++j) {
        // Taken straight from m_tiles and not through GetTile, so that settling never creates a
        // tile.
        GuiSendable* tile = m_tiles[m_first + j].GetPtr();
        if (tile && tile->GetStage() >= kSlideOverStage)
            tile->SetLocalPos(2.0f * float(j), 0.0f);
    }
}

bool EsPetListOnlineZoos::IsOnPage(const GuiSendable& tile) const
{
    const int n = GetNumZoos();
    for (int i = m_first; i < m_last && i < n; ++i) {
        if (m_tiles[i].GetPtr() == &tile)
            return true;
    }
    return false;
}

void EsPetListOnlineZoos::ScrollPage(int oldFirst, int oldLast, int newFirst, int newLast, float d)
{
    const int n = GetNumZoos();
    // The old page starts from wherever its tiles are now, so a turn made during a slide carries
    // on without a jump.
    for (int i = oldFirst; i < oldLast && i < n; ++i) {
        if (GuiSendable* tile = ShowTile(i)) {
            float top = 0.0f;
            float left = 0.0f;
            tile->GetLocalPos(top, left);
            tile->SendTo(left + d, top, kSlideSeconds);
        }
    }
    for (int j = 0; newFirst + j < n && j < newLast - newFirst; ++j) {
        if (GuiSendable* tile = ShowTile(newFirst + j)) {
            // SetLocalPos takes the row first, SendTo the column first. On a turn forward d is
            // -20, so the new tiles start at column 20 and slide left to 0, while the old ones
            // move 20 columns to the left.
            tile->SetLocalPos(2.0f * float(j), -d);
            tile->SendTo(0.0f, 2.0f * float(j), kSlideSeconds);
        }
    }
}

}
