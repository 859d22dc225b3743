/*
 * Maps a file name to a new, empty scene node by looking up the name's extension among creators
 * registered in the constructor. Loading the node's data is left to the caller.
 */
#include "scene/solids/SingleCompositeFactory.h"

#include "foundation/core/StringUtils.h"
#include "scene/attributes/AttribDecorator.h"
#include "scene/leaves/BillBoard.h"
#include "scene/leaves/SolidLeaf.h"
#include "scene/leaves/SolidLeafCharacterMesh.h"
#include "scene/solids/MovingSolid.h"
#include "scene/solids/SolidComposite.h"
#include "scene/solids/VisibilityPoint.h"

namespace Tovu {

namespace {

// One instance per node type gives the constructor plain functions of a single signature to
// register.
template <class T>
SolidComponent* MakeNode()
{
    return new T;
}

}

SingleCompositeFactory::SingleCompositeFactory()
{
    Add("leaf", &MakeNode<SolidLeaf>);
    Add("char", &MakeNode<SolidLeafCharacterMesh>);
    Add("comp", &MakeNode<SolidComposite>);
    Add("attr", &MakeNode<AttribDecorator>);
    Add("bill", &MakeNode<BillBoard>);
    Add("visb", &MakeNode<VisibilityPoint>);
    Add("move", &MakeNode<MovingSolid>);
}

SolidComponent* SingleCompositeFactory::Create(const std::string& fileName)
{
    // The base class looks up the bare kind, so "rock.leaf" is searched for as "leaf".
    return Factory<SolidComponent, std::string>::Create(GetFileExt(fileName));
}

}
