#pragma once
#include "foundation/core/Shareable.h"
#include "foundation/core/SharedPtr.h"
#include "gui/screens/EngineStateText.h"
#include "world/levels/LevelWorker.h"
#include "world/objects/CharacterList.h"
#include "zoo/lookup/ZooLookup.h"

#include <string>
#include <vector>

namespace Tovu {

class File;
class GuiLayout;
class SimpleCamera;
class SolidComponent;

// Velka's shop ("pet-shop"), the room the keeper walks into through the
// zoo's shop doorway: the shop's interior, the keeper Velka behind her
// counter and a row of the things for sale that the player pages through
// two units a step. Buying one takes its price in hearts and runs its level
// worker in the running zoo, which puts the bought thing into the keeper's
// hands and keeps the worker for the zoo's next save; a keeper who walks in
// carrying something is offered its sell price instead. Every way out
// (cancel, a purchase, a sale, a sale refused) changes at once to the
// running zoo, and the keeper reappears two units beyond the doorway
// along +z, walking on four more.
//
// The shop reads "pet-shop.txt" (its items), "shop-in.comp",
// "pet-shop-gui.txt" and "pet-shop-confirm.txt" in its start-up load and
// again each time it is entered, so that the items are always those of the
// file; the characters "velka" (drawn) and "tovu" (loaded, not drawn) are
// loaded once. After every load the selection is kept within the items,
// and with no items the buy button is hidden.
//
// A price is met from the heart score less the costs of purchases the
// hearts display has not counted down yet, so that spending cannot run
// ahead of the hearts. Main thread only.
class EsPetShop : public EngineStateText {
public:
    static constexpr const char* kStateName = kShopStateName;
    static constexpr const char* kItemFile = "pet-shop.txt";
    static constexpr const char* kInteriorFile = "shop-in.comp";
    static constexpr const char* kGuiFile = "pet-shop-gui.txt";
    static constexpr const char* kConfirmFile = "pet-shop-confirm.txt";
    static constexpr const char* kKeeperName = "velka";
    static constexpr const char* kMascotName = "tovu";
    // The texts the tutorial box shows.
    static constexpr const char* kCannotAfford = "You can't afford it!";
    static constexpr const char* kBought = "Nice!";
    static constexpr const char* kSold = "Thanks!";

    // One thing for sale, as the item file describes it. The worker is the
    // item's own: a purchase hands that very object to the zoo's level
    // factory, which keeps it; the item file is read again on every visit,
    // so no worker is handed over twice.
    class ShopItem : public Shareable {
    public:
        ShopItem();
        ~ShopItem() override;

        // Reads one item's record; false after a message through the
        // file's error report (the value that was missing or bad).
        bool Load(File& file);

        const std::string& GetDisplayName() const { return m_displayName; }
        const std::string& GetDescription() const { return m_description; }
        SolidComponent* GetSolid() const { return m_solid.GetPtr(); }
        int GetCost() const { return m_cost; }
        // Kept as read; nothing in the shop consults it.
        bool IsVisible() const { return m_isVisible; }
        SharedPtr<LevelWorker> GetWorker() const { return m_worker; }
        // Empty unless the record names one; nothing in the shop consults
        // it.
        const std::string& GetActivatableType() const { return m_activatableType; }

    private:
        std::string m_displayName;
        std::string m_description;
        SharedPtr<SolidComponent> m_solid;
        int m_cost = 0;
        bool m_isVisible = false;
        SharedPtr<LevelWorker> m_worker;
        std::string m_activatableType;
    };
    using ShopItems = std::vector<SharedPtr<ShopItem>>;

    // Reads the item file's count and items (after its version) into
    // items, in file order. A count of 0 or less reads no items and
    // succeeds. A bad item ends the reading with "Failed to load shop item"
    // after its own message; the items before it stay in the list.
    static bool ReadItems(File& file, ShopItems& items);

    EsPetShop();
    ~EsPetShop() override;

    // The interior, the two layouts with the shop's buttons bound, the
    // characters (once) and the items afresh; false after a report at the
    // first that fails, keeping what was loaded before it.
    bool Load() override;
    // Entering: the text screen's activation, the whole load, the camera,
    // then the sell offer for what the keeper carries or, once per player,
    // the welcome; the bell. Leaving: the keeper is put two units beyond
    // the doorway along +z and walks four more.
    void SetActive(bool active) override;
    // The elapsed time, the tutorial box and the row's scroll.
    void Update() override;
    void Draw() override;
    void Draw2d() override;
    // The GUI elements follow the mouse themselves.
    void OnMousePos(int, int) override {}
    // To the tutorial box while it shows, else to the open confirmation,
    // else to the shop's buttons.
    void OnMouseButton(bool down, bool ctrl, bool shift) override;

    // A page button: the selection moves by delta (-1 or +1) within the
    // items and the row starts to scroll; ignored while it scrolls. The
    // buy button is refreshed and "navigate_40.wav" plays either way.
    void Navigate(int delta);
    // With start: the selected item is offered for confirmation when its
    // cost can be met; otherwise "You can't afford it!". Without: the
    // buy confirmation closes.
    void OnBuy(bool start);
    // The purchase itself: the selected item's worker joins the zoo and
    // runs at once, its cost is spent (counted down by the hearts
    // display) and "cashreg.wav" plays. Nothing without an item or a zoo;
    // false then.
    bool BuyItem();
    // With start: the sell confirmation opens for what the keeper carries.
    void OnSell(bool start);
    // The sale: "Thanks!", what the keeper carries leaves the zoo and its
    // next save (an artefact in use is put out of use first), its sell
    // price is paid, and the zoo is current again.
    void SellCarried();
    void DrawItems();
    // The buy button is enabled; it shows only while there are items.
    void RefreshBuyButton();
    // The cancel button: back to the zoo, the keeper walking four units
    // along +z.
    void LeaveShop();
    // The confirmation's yes while buying: BuyItem, "Nice!" when it
    // bought, the zoo.
    void ConfirmPurchase();
    // Empties the item list and reads it from the item file open after its
    // version (ReadItems), then keeps the selection within the items and
    // refreshes the buy button; false after the file's reports.
    bool LoadItems(File& file);

    // The hearts a purchase of player 0 may spend: the heart score less
    // the costs still pending; 0 without a zoo progress record.
    static int GetSpendableHearts();

    const ShopItems& GetItems() const { return m_items; }
    int GetSelected() const { return m_selected; }
    int GetShown() const { return m_shown; }
    float GetScrollTime() const { return m_scrollTime; }
    bool IsBuying() const { return m_isBuying; }
    bool IsSelling() const { return m_isSelling; }
    // Null until loaded.
    GuiLayout* GetShopLayout() const { return m_shopLayout.GetPtr(); }
    GuiLayout* GetConfirmLayout() const { return m_confirmLayout.GetPtr(); }
    const CharacterList& GetCharacters() const { return m_characters; }
    SimpleCamera& GetShopCamera() const { return *m_shopCamera; }
    // The selected item's turn in degrees.
    float GetSpinAngle() const { return m_spinAngle; }

private:
    bool LoadLayouts();
    bool LoadCharacters();
    // Opens "pet-shop.txt" and loads the items from it.
    bool LoadItemFile();
    // Keeps the selected and shown items within the list.
    void ClampSelection();
    void PlaceCamera();
    // The selected item; null without items.
    ShopItem* GetSelectedItem() const;

    CharacterList m_characters;
    ShopItems m_items;
    SharedPtr<GuiLayout> m_shopLayout;
    SharedPtr<GuiLayout> m_confirmLayout;
    int m_selected = 0;
    int m_shown = 0;
    float m_scrollTime = 0.0f;
    bool m_isBuying = false;
    bool m_isSelling = false;
    SharedPtr<SimpleCamera> m_shopCamera;
    float m_spinAngle = 0.0f;
};

}
