// The conversion of a name as an input method gives it into the stored form.
#include "ShiftJis.h"
#include "TypedName.h"

#include <gtest/gtest.h>

namespace {

std::string Convert(const std::string& utf8)
{
    return SjisToUtf8(ConvertTypedName(*Utf8ToSjis(utf8)));
}

TEST(TypedNameTest, FullWidthAndHiraganaBecomeTheStoredForm)
{
    const struct {
        const char* typed;
        const char* stored;
    } cases[] = {
        {"ハヤテクラウン", "ﾊﾔﾃｸﾗｳﾝ"},
        {"はやてくらうん", "ﾊﾔﾃｸﾗｳﾝ"},
        {"ガギグゲゴザジズゼゾダヂヅデドバビブベボ", "ｶﾞｷﾞｸﾞｹﾞｺﾞｻﾞｼﾞｽﾞｾﾞｿﾞﾀﾞﾁﾞﾂﾞﾃﾞﾄﾞﾊﾞﾋﾞﾌﾞﾍﾞﾎﾞ"},
        {"ぱぴぷぺぽ", "ﾊﾟﾋﾟﾌﾟﾍﾟﾎﾟ"},
        {"ヴィクトリー", "ｳﾞｨｸﾄﾘｰ"},
        {"ァィゥェォッャュョ", "ｧｨｩｪｫｯｬｭｮ"},
        {"ぁぃぅぇぉっゃゅょ", "ｧｨｩｪｫｯｬｭｮ"},
        {"ヲン・ヲン", "ｦﾝ･ｦﾝ"},
        {"カ゛", "ｶﾞ"},
        {"ミスターシービー", "ﾐｽﾀｰｼｰﾋﾞｰ"},
        {"ｌａｎｔｅｒｎ　ｏｆ　ｔｈｅ　ｍｏｏｒ", "lantern of the moor"},
        {"ＤＥＥＰ　ＲＩＶＥＲ", "deep river"},
        {"ｓｔ．ｗｅｎｄｅｌ２０００", "st.wendel2000"},
        {"ﾃﾞｨｰﾌﾟ ﾘﾊﾞｰ", "ﾃﾞｨｰﾌﾟ ﾘﾊﾞｰ"},  // already stored form
        {"deep", "deep"},
        {"Deep", "Deep"},                  // the upper-case reminder still sees it
        {"未登録", "未登録"},              // kanji stay
        {"黒の馬", "黒ﾉ馬"},               // kana among them do not
        {"ヵヶヮヰヱゎゐゑ", "ヵヶヮヰヱゎゐゑ"},  // no half-width form
        {"ソ", "ｿ"},                      // 83 5C: no "\" in the result
        {"ハヤテＸ", "ﾊﾔﾃx"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Convert(c.typed), c.stored) << c.typed;
}

TEST(TypedNameTest, HalfWidthKanaAreOneByteEach)
{
    // Thirteen full-width characters are 26 bytes; converted they fit the 25 of a name.
    EXPECT_EQ(ConvertTypedName(*Utf8ToSjis("ハヤテクラウンハヤテクラウ")).size(), 13u);
    EXPECT_EQ(ConvertTypedName(*Utf8ToSjis("ガ")), "\xb6\xde");
    // A lead byte at the end, cut from its partner, passes through.
    EXPECT_EQ(ConvertTypedName("\xb1\x83"), "\xb1\x83");
}

}  // namespace
