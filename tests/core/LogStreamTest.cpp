/*
 * Checks that each << hands the host one separate piece, with numbers as decimal text.
 */
#include <gtest/gtest.h>

#include "support/RecordingHost.h"
#include "core/LogStream.h"

namespace {

TEST(LogStream, EveryPieceReachesTheHostAtOnceInOrder)
{
    recordingHost().clear();
    logStream << "File " << std::string("rk86.cfg") << ", line " << 12 << " : " << "bad value\n";
    // Empty strings still make pieces, hence the two empty entries last.
    logStream << -5 << 0 << "" << std::string();
    EXPECT_EQ(recordingHost().logPieces,
              (std::vector<std::string>{"File ", "rk86.cfg", ", line ", "12", " : ", "bad value\n", "-5", "0", "", ""}));
}

} // namespace
