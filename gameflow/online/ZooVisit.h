#pragma once
#include "foundation/core/SharedPtr.h"
#include "gameflow/states/ZooBeginning.h"

#include <string>

namespace Tovu {

class File;

// The visit of a downloaded zoo (Singleton<ZooVisit>), begun by the
// download's reply and loaded over the zoo list's frames.
//
// Begin replaces the players by one temporary player "game over" that
// never saves, reads the level text strictly, as a save is read (it comes
// from another machine), empties the level server and begins the zoo as
// every zoo begins (ZooBeginning). Each Work of the zoo list's frame loads
// a share of it; once loaded the zoo-play state plays it. A text that does
// not load is reported ("Failed to load level." with the text's line) and
// the load-failed screen ("pet-load-failed") shows, which leads back to
// the title; the players have been replaced and the level emptied by then.
class ZooVisit {
public:
    ZooVisit();
    ~ZooVisit();
    ZooVisit(const ZooVisit&) = delete;
    ZooVisit& operator=(const ZooVisit&) = delete;

    // False when the text cannot even be opened (reported, and the
    // load-failed screen shows); a later visit replaces one still loading.
    bool Begin(const std::string& levelText);
    // This frame's share of the load, and what follows its end.
    void Work();
    // The load is dropped (the player left the zoo list).
    void Stop();
    bool IsLoading() const { return m_beginning.IsLoading(); }

private:
    void Fail();

    SharedPtr<File> m_file;
    ZooBeginning m_beginning;
};

// Begins the visit of a downloaded zoo's level text (ZooVisit::Begin).
bool PlayDownloadedZoo(const std::string& levelText);

}
