#include <gtest/gtest.h>

#include "core/shared/share_address.h"

namespace orv {
namespace {

TEST(ShareAddress, ReadsWhatUsersWriteAndRefusesTheRest) {
    struct Case {
        const char* text;
        bool ok;
        const char* host;
        int port;
    };
    const Case cases[] = {
        {"postgresql://contest@192.168.1.10:5433/contest", true, "192.168.1.10", 5433},
        {"postgres://op@tent-pc/log", true, "tent-pc", 5432},
        {"postgresql://op@[::1]:6000/log", true, "[::1]", 6000},
        {"postgresql://op:secret@host/log", false, "", 0}, // passwords go to the keyring
        {"postgresql://host:5432/log", false, "", 0},
        {"postgresql://op@host:0/log", false, "", 0},
        {"postgresql://op@host:70000/log", false, "", 0},
        {"postgresql://op@host:/log", false, "", 0},
        {"postgresql://op@host/", false, "", 0},
        {"postgresql://op@host", false, "", 0},
        {"postgresql://op@ho st/db", false, "", 0},
        {"mysql://op@host/db", false, "", 0},
    };
    for (const auto& c : cases) {
        const auto a = parseShareAddress(c.text);
        ASSERT_EQ(a.has_value(), c.ok) << c.text;
        if (a) {
            EXPECT_EQ(a->host, c.host) << c.text;
            EXPECT_EQ(a->port, c.port) << c.text;
        }
    }
    EXPECT_EQ(parseShareAddress("postgresql://op@h:5433/db")->passwordKey(),
              "postgresql://h:5433/db");
    for (const char* bad : {"", "A B", "sixteen-chars-xx", "ö"})
        EXPECT_FALSE(validPositionName(bad)) << bad;
    for (const char* good : {"A", "2m-1", "uW_tent"})
        EXPECT_TRUE(validPositionName(good)) << good;
}

} // namespace
} // namespace orv
