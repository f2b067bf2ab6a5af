#include "Connection.h"
#include "Recorder.h"

#include <gtest/gtest.h>

TEST(DbQuote, DoublesQuotes) {
    EXPECT_EQ(db::Connection::Quote("d'Arc"), "'d''Arc'");
}
