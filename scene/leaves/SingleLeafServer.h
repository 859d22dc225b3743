#pragma once
#include <map>
#include <memory>
#include <string>

namespace Tovu {

class LeafData;

// The cache of leaf data (Singleton<SingleLeafServer>): each leaf file is
// read once per run, however many leaves use it, and its data is kept until
// Clear or program exit. The binary form (the name and a "b", for example
// rock.leafb for rock.leaf) is preferred to the text form: when it exists it
// alone is read, and when it is damaged the load fails without trying the
// text file. A failed load caches nothing, so a later request tries again.
//
// The leaf data holds plain pointers to textures of the texture server;
// cached data must not be drawn after the texture server has been cleared.
//
// Main thread only.
class SingleLeafServer {
public:
    SingleLeafServer();
    ~SingleLeafServer();
    SingleLeafServer(const SingleLeafServer&) = delete;
    SingleLeafServer& operator=(const SingleLeafServer&) = delete;

    // The shared data of the leaf file, owned by the server; null after a
    // message when neither form can be read.
    LeafData* GetLeafData(const std::string& fileName);
    // Deletes every cached leaf data: leaves that still point at it must go
    // first.
    void Clear();

private:
    std::map<std::string, std::unique_ptr<LeafData>> m_leaves;
};

}
