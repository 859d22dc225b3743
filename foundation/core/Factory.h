#pragma once
#include <map>
#include <string>

namespace Tovu {

// Makes objects of subclasses of T by type name. Names are case-sensitive.
// Create returns a new object that the caller owns, or null for a name that
// has no creator; asking for an unknown name adds an empty entry for it.
template <class T, class Key = std::string>
class Factory {
public:
    using Creator = T* (*)();

    virtual ~Factory() = default;

    virtual T* Create(const Key& name)
    {
        Creator creator = m_creators[name];
        return creator ? creator() : nullptr;
    }

    void Add(const Key& name, Creator creator) { m_creators[name] = creator; }

private:
    std::map<Key, Creator> m_creators;
};

}
