#pragma once
#include "foundation/core/Factory.h"

#include <string>

namespace Tovu {

class SolidComponent;

// Makes empty, unloaded scene nodes by the kind of their file
// (Singleton<SingleCompositeFactory>): the kind is the text after the last
// "." of the file name, compared exactly ("rock.LEAF" is no leaf). Every kind
// of node registers its creator in the constructor; a name of another kind
// gives null.
class SingleCompositeFactory : public Factory<SolidComponent, std::string> {
public:
    SingleCompositeFactory();

    // A new node for the file, owned by the caller; null when its kind has
    // no creator.
    SolidComponent* Create(const std::string& fileName) override;
};

}
