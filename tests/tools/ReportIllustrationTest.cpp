// The three-generation report of the made-up horse Sample Star, built with the
// builder and written through the text-output sequence, byte for byte.
#include "SmallStudBook.h"
#include "TopicAt.h"
#include "Illustration.h"

namespace {

TEST(ReportIllustration, ThreeGenerationsOfSampleStarByteForByte)
{
    SmallStudBook db(SmallStudBook::Csv{kIllustrationCsv});
    db.Profile().WriteInt("Environ.", "DataMode", 0);
    const HorseRef sampleStar = db.Horse(Category::stallion, "sample star");

    const std::string written = db.Doc().WriteReportFor(sampleStar);
    EXPECT_EQ(std::filesystem::path(written), db.TextDir() / "Sample3.TXT");
    EXPECT_EQ(ReadBytes(db.TextDir() / "Sample3.TXT"), IllustrationReport());
}

}  // namespace
