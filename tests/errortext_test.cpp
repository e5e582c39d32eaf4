#include "errortext.h"

#include <gtest/gtest.h>

TEST(ShownMessage, AppendsAFullStopOnlyAfterCharactersAboveIt) {
    const std::pair<const char*, const char*> cases[] = {
        {"Fehler bei Bereichsprüfung", "Fehler bei Bereichsprüfung."},
        {"Fertig.", "Fertig."},
        {"Fertig!", "Fertig!"},       // '!' comes before '.'
        {"Wirklich?", "Wirklich?."},  // '?' comes after it
        {"Größe 5", "Größe 5."},
        {"schön", "schön."},  // a non-ASCII last character is above '.'
        {"", ""},
    };
    for (const auto& [message, shown] : cases) {
        EXPECT_EQ(platform::ShownMessage(message), shown);
    }
}
