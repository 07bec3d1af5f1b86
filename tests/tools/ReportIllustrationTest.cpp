// The three-generation report of the made-up horse Sample Star, built with the
// builder and written through the text-output sequence, byte for byte.
#include "BuiltDatabase.h"
#include "TopicAt.h"
#include "Illustration.h"

namespace {

TEST(ReportIllustration, ThreeGenerationsOfSampleStarByteForByte)
{
    BuiltDatabase db(kIllustrationCsv);
    db.Profile().WriteInt("Environ.", "DataMode", 0);
    const long sampleStar = db.Find(0, "sample star");

    const std::string written = db.Doc().WriteReportFor(HorseAt(0, sampleStar));
    EXPECT_EQ(std::filesystem::path(written), db.TextDir() / "Sample3.TXT");
    EXPECT_EQ(ReadBytes(db.TextDir() / "Sample3.TXT"), IllustrationReport());
}

}  // namespace
