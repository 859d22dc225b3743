#pragma once
#include "foundation/core/SharedPtr.h"
#include "foundation/net/Xml.h"
#include "gui/screens/EngineStateText.h"
#include "zoo/commands/PetCommand.h"
#include "gameflow/online/ZooListScreen.h"

#include <string>
#include <vector>

namespace Tovu {

class GuiComposite;
class GuiMenu;
class GuiSendable;

// The command of a zoo's button on the zoo list: asks the zoo server for
// that zoo (PetOnline::Download). Never kept for undo.
class DownloadCommand : public PetCommand {
public:
    explicit DownloadCommand(int zooId);
    ~DownloadCommand() override;

    bool Do() override;

    int GetZooId() const { return m_zooId; }

private:
    int m_zooId;
};

// The list of the zoos on the zoo server ("pet-list-zoos"), reached from
// the main menu. Entering builds a back button ("vant-options-back-button.txt",
// to the main menu) and the page buttons ("more1.txt" back a page,
// "more2.txt" on a page), and asks the server for its list; each reply,
// whether or not the screen still shows, rebuilds the list with one button
// ("vant-player-button.txt") for every zoo, four to a page. A zoo's button
// is made when its page first shows, and the zoo menu holds only the tiles
// of the shown page and those still sliding away, so that a long list
// costs a frame no more than a short one. A page turn slides the old page
// out and the new one in. Choosing a zoo asks the server for it; it then
// loads over the list's frames (ZooVisit), the zoo-play state plays it as
// a visit that saves nothing, and a zoo that does not load leads to the
// load-failed screen. Leaving the list drops a zoo still loading, and a
// zoo that comes once the player has left the list is not played, even
// when he has come back to it meanwhile.
//
// A line above the list tells the player what is going on: the list being
// asked for, the server's failure, an empty list, the chosen zoo coming.
// The zoo server's replies are handled while the screen shows.
class EsPetListOnlineZoos : public EngineStateText, public ZooListScreen {
public:
    static constexpr const char* kStateName = kZooListStateName;
    static constexpr int kZoosPerPage = 4;
    // The buttons of a list longer than this are not made: a page turn
    // through them would take longer than anyone would wait.
    static constexpr int kMaxZoos = 1000;

    EsPetListOnlineZoos();
    ~EsPetListOnlineZoos() override;

    // Nothing to load: the buttons' files are read on each entry.
    bool Load() override;
    // Entering builds the three buttons, asks for the list and starts at
    // the first page; leaving does nothing.
    void SetActive(bool active) override;
    // The zoo server's replies, and the page's tiles settled.
    void Update() override;
    // A share of a chosen zoo's load, then the screen style.
    void Draw() override;
    void Draw2d() override;
    void OnMousePos(int x, int y) override;
    void OnMouseButton(bool down, bool ctrl, bool shift) override;
    void OnUp(bool) override {}
    void OnDown(bool) override {}

    // Keeps the reply and rebuilds the buttons from its "zoos" element
    // (top-level element 1, its child element 1).
    void SetListResult(const XmlNode& root) override;
    void OnListFailed(const std::string& why) override;
    void OnDownloadFailed(const std::string& why) override;
    // A zoo's download has been asked for.
    void OnDownloadQueued();
    // Counts the entries into the screen, from 1 on the first.
    int GetVisit() const override { return m_visit; }

    // The page buttons' actions: nothing while there is no zoo menu, or
    // when no page lies that way.
    void PageNext();
    void PagePrev();

    // Null before the first entry. Its children: the back button, the two
    // page buttons, then the zoo menu once a list has come.
    GuiComposite* GetScreen() const { return m_screen.GetPtr(); }
    // The screen's fourth child, with the tiles in sight; null while there
    // is none.
    GuiMenu* GetZooMenu() const;
    // The zoos of the list shown; 0 while there is no zoo menu.
    int GetNumZoos() const;
    // Zoo i's tile (its button its one child), made now if its page has not
    // shown yet; null for an index beyond the list.
    GuiSendable* GetTile(int i);
    int GetFirst() const { return m_first; }
    int GetLast() const { return m_last; }
    // The line shown above the list; empty for none.
    const std::string& GetStatus() const { return m_status; }

private:
    struct ZooEntry {
        int id;
        std::string label;
    };

    void BuildGui();
    void ShowList();
    SharedPtr<GuiSendable> MakeTile(const ZooEntry& zoo);
    // Zoo i's tile, in the zoo menu from now on.
    GuiSendable* ShowTile(int i);
    bool IsOnPage(const GuiSendable& tile) const;
    // A slide along the row ends where its last frame's step left it,
    // which at the engine's largest frame time is up to a sixth of the
    // slide past the list's column: the shown page's buttons whose slides
    // are over are put in their places, and the tiles that slid away leave
    // the zoo menu.
    void SettlePage();
    // Slides the buttons of the old page by d columns and brings those of
    // the new page in from -d columns.
    void ScrollPage(int oldFirst, int oldLast, int newFirst, int newLast, float d);

    SharedPtr<GuiComposite> m_screen;
    SharedPtr<GuiMenu> m_menu;
    XmlNode m_reply;
    std::vector<ZooEntry> m_zoos;
    // One for each zoo; null until its page shows.
    std::vector<SharedPtr<GuiSendable>> m_tiles;
    bool m_isButtonFileLoading = true;
    int m_first = 0;
    int m_last = kZoosPerPage;
    std::string m_status;
    int m_visit = 0;
};

}
