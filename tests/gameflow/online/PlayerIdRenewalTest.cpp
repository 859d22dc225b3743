/*
 * Hands hand-built server replies straight to upload and copy requests and checks what a refused
 * player id does to the online client. Each refusal names an id in its URL, and that id is
 * compared with the one held now. After Settle, the test counts the task=2 requests and compares
 * the player's id with the client's, since both must change together.
 */
#include "gameflow/online/PetOnline.h"

#include "gameflow/online/PetOnlineReqs.h"
#include "tests/gameflow/online/OnlineTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace Tovu {

namespace {

using PlayerIdRenewal = OnlineFixture;

const std::string kRefusal = "<?xml version=\"1.0\"?><reply><status>error</status><error>x</error></reply>";

}

// A server started afresh refuses the id the player kept from before with
// status 403; the player then gets one new id from it, and only then.
TEST_F(PlayerIdRenewal, AnUploadOrCopyRefusedForItsIdAsksForANewIdOnce)
{
    // heldId is what player and client hold when the reply comes, and refusedId is what the
    // request's URL carried. With 17 held and 999 refused, the reply is out of date and 17 must
    // stay.
    struct Case {
        const char* what;
        bool isCopy;
        int heldId;
        int refusedId;
        int status;
        bool isRenewed;
    };
    const Case cases[] = {
        {"upload refused for the id held", false, 999, 999, 403, true},
        {"copy refused for the id held", true, 999, 999, 403, true},
        {"upload refused for no id at all", false, -1, -1, 403, true},
        {"refused for an id no longer held", false, 17, 999, 403, false},
        {"another fault", false, 999, 999, 500, false},
        {"a success", true, 999, 999, 200, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Singleton<PetOnline>::Destroy();
        m_player->SetOnlineId(c.heldId);
        Online()->SetPlayerId(c.heldId);
        // Requests from earlier cases stay in the list, so only the growth during this case
        // counts.
        const size_t idRequestsBefore = RequestsWith("task=2").size();
        const std::string query = "&playerid=" + std::to_string(c.refusedId);
        const std::string body = c.status == 200 ? "<?xml version=\"1.0\"?><r><ok/></r>" : kRefusal;
        if (c.isCopy) {
            PetOnlineCopyUploadedFile copy(Online()->GetBaseUrl() + "?task=6" + query, 6, 1);
            copy.HandleReply(ResultOf(Reply(body, c.status)));
        } else {
            PetOnlineUpload upload(Online()->GetBaseUrl() + "?task=3" + query + "&level=x", 6, 1);
            upload.HandleReply(ResultOf(Reply(body, c.status)));
        }
        ASSERT_TRUE(Settle());
        const size_t idRequests = RequestsWith("task=2").size() - idRequestsBefore;
        EXPECT_EQ(idRequests, c.isRenewed ? 1u : 0u);
        if (c.isRenewed) {
            EXPECT_NE(m_player->GetOnlineId(), c.heldId);
            // Earlier cases may have used up ids, so only a lower bound can be checked.
            EXPECT_GE(m_player->GetOnlineId(), ZooTestServer::kFirstId);
            EXPECT_EQ(Online()->GetPlayerId(), m_player->GetOnlineId());
        } else {
            EXPECT_EQ(m_player->GetOnlineId(), c.heldId);
        }
    }
}

// The refused id is dropped at once: a second refusal of it, as the
// picture's upload brings after the level's, asks for no second id.
TEST_F(PlayerIdRenewal, ASecondRefusalOfTheSameIdAsksForNoSecondId)
{
    m_player->SetOnlineId(999);
    Online()->SetPlayerId(999);
    const std::string url = Online()->GetBaseUrl() + "?task=3&playerid=999&level=x";
    // Both URLs are built with 999 before any refusal, so the picture still carries the old id
    // after the level's has been replaced.
    PetOnlineUpload level(url, 6, 1);
    PetOnlineUpload picture(url, 7, 2);
    level.HandleReply(ResultOf(Reply(kRefusal, 403)));
    // Settling here lets the new id arrive before the second refusal.
    ASSERT_TRUE(Settle());
    picture.HandleReply(ResultOf(Reply(kRefusal, 403)));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(RequestsWith("task=2").size(), 1u);
    EXPECT_EQ(m_player->GetOnlineId(), ZooTestServer::kFirstId);
}

}
