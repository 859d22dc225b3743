#pragma once
#include "engine/objects/SingleGameObjectFactory.h"
#include "foundation/core/Singleton.h"
#include "world/objects/Target.h"

namespace Tovu {

// The first shipped level has the shop's door ("pet-shop-door"), whose
// object type belongs to the game flow, above the zoo. For the zoo's tests
// and benchmark that load that level, an inert target of the type takes the
// door's place: it reads and writes the door's record (its sphere), shows
// nothing and opens nothing.
class InertShopDoor : public Target {
public:
    const char* GetTypeName() override { return "pet-shop-door"; }
};

// While it lives, the type "pet-shop-door" makes inert doors; afterwards
// nobody makes the type.
class InertShopDoors {
public:
    InertShopDoors()
    {
        Singleton<SingleGameObjectFactory>::Instance()->Add(
            "pet-shop-door", []() -> GameObject* { return new InertShopDoor; });
    }
    ~InertShopDoors() { Singleton<SingleGameObjectFactory>::Instance()->Add("pet-shop-door", nullptr); }
    InertShopDoors(const InertShopDoors&) = delete;
    InertShopDoors& operator=(const InertShopDoors&) = delete;
};

}
