/*
 * Turns the English messages of the database check and the CSV export into the text the window
 * shows, in Shift-JIS. TakeNames first lifts the quoted names out and leaves numbered tokens,
 * Reworded then matches the remaining sentence against a table of patterns, and WithNames puts the
 * names back last. Because of that order, nothing inside a horse's name can be taken for wording.
 * The work in between is done in UTF-8, and a sentence without a pattern keeps its own words.
 */
#include "CheckTexts.h"

#include "HorseName.h"
#include "InterfaceLanguage.h"
#include "ShiftJis.h"

#include <regex>
#include <vector>

namespace {

// One English sentence and its Japanese counterpart. If the sentence changes where it is produced,
// the pattern has to change with it, or the text is shown in English.
struct Wording {
    const char* english;  // a regular expression over the whole detail, names as @N@
    // $1, $2 and so on are the pattern's capture groups and may change places: "record number 5 at
    // offset 40: ..." becomes "オフセット 40 のレコード番号 5: ...". The optional "(offset N)" parts sit in
    // non-capturing groups, so "3 (offset 40)" counts as one value; making them capturing would
    // shift the numbers after them.
    const char* japanese;
};

// The details of the check and the reasons of the export, as they are worded.
constexpr Wording kWordings[] = {
    {R"(the file is (\d+) bytes, not a whole number of (\d+)-byte records: its last (\d+) bytes are a record cut short)",
     "ファイルは $1 バイトで、$2 バイトのレコードの整数倍ではありません。末尾の $3 バイトは途中で切れたレコードです"},
    {R"(([\d,]+) records past the 32,767th, which no record number reaches)",
     "32,767 件目より後に $1 件のレコードがあり、どのレコード番号からも届きません"},
    {R"(record number (-?\d+) at offset (\d+): no lookup reaches a number of 0 or below)",
     "オフセット $2 のレコード番号 $1: 0 以下の番号にはどの検索も届きません"},
    {R"(record number (-?\d+) stands at offset (\d+): the search for it starts at offset (\d+) and never reaches it)",
     "レコード番号 $1 がオフセット $2 にあります。検索はオフセット $3 から始まるため届きません"},
    {R"(record number (-?\d+) at offset (\d+) is also borne by the record at offset (\d+), which --number finds)",
     "オフセット $2 のレコード番号 $1 はオフセット $3 のレコードにもあり、--number はそちらを見つけます"},
    {R"(name length (\d+), more than the 25 bytes of the name field)", "馬名の長さ $1 は馬名欄の 25 バイトを超えています"},
    {R"(an empty name)", "馬名が空です"},
    {R"(the name (@\d+@) is not Shift-JIS text)", "馬名 $1 は Shift-JIS の文字列ではありません"},
    {R"(the name (@\d+@) is also the name of record (\d+(?: \(offset \d+\))?))", "馬名 $1 はレコード $2 の馬名でもあります"},
    {R"(the sire field (-?\d+) names no record of (\S+))", "父の欄の $1 は $2 のどのレコードでもありません"},
    {R"(the dam field (-?\d+) names no record of (\S+))", "母の欄の $1 は $2 のどのレコードでもありません"},
    {R"(the sire field (-?\d+) names record (\d+) of (\S+), which is no horse)",
     "父の欄の $1 は $3 のレコード $2 を指していますが、馬ではありません"},
    {R"(the dam field (-?\d+) names record (\d+) of (\S+), which is no horse)",
     "母の欄の $1 は $3 のレコード $2 を指していますが、馬ではありません"},
    {R"(the sire field (-?\d+) names the chain end of (\S+), which is no horse)",
     "父の欄の $1 は $2 の連鎖の終わりを指していて、馬ではありません"},
    {R"(the dam field (-?\d+) names the chain end of (\S+), which is no horse)",
     "母の欄の $1 は $2 の連鎖の終わりを指していて、馬ではありません"},
    {R"((@\d+@) is its own ancestor: (.*))", "$1 は自身の祖先です: $2"},
    {R"(the file is (\d+) bytes, shorter than its (\d+) slots of (\d+) bytes: lookups of the names of the missing slots fail)",
     "ファイルは $1 バイトで、$3 バイトの枠 $2 個に足りません。欠けた枠の馬名は検索できません"},
    {R"(slot (\d+): the head (-?\d+) names no record of (\S+))", "枠 $1: 先頭の $2 は $3 のどのレコードでもありません"},
    {R"(slot (\d+): the head (-?\d+) is record (\d+(?: \(offset \d+\))?) (@\d+@), which does not begin with the slot's initial)",
     "枠 $1: 先頭の $2 はレコード $3 $4 で、枠の頭文字で始まりません"},
    {R"(slot (\d+): the slot's name (@\d+@) does not begin with its initial, so lookups of the initial find nothing)",
     "枠 $1: 枠の馬名 $2 が頭文字で始まらないため、その頭文字の検索は何も見つけません"},
    {R"(slot (\d+): the head is record (\d+(?: \(offset \d+\))?) (@\d+@), but record (\d+(?: \(offset \d+\))?) (@\d+@) sorts before it and is never found)",
     "枠 $1: 先頭はレコード $2 $3 ですが、その前に並ぶレコード $4 $5 は見つかりません"},
    {R"(slot (\d+) is empty, though record (\d+(?: \(offset \d+\))?) (@\d+@) begins with its initial)",
     "枠 $1 は空ですが、レコード $2 $3 はその頭文字で始まります"},
    {R"((@\d+@) is on no name chain that a lookup walks)", "$1 はどの検索がたどる馬名の連鎖にもありません"},
    {R"(the letter-and-kana chain leads from record (\d+(?: \(offset \d+\))?) (@\d+@) to the unknown horse, not to a chain end)",
     "英字・かなの連鎖がレコード $1 $2 から連鎖の終わりではなく不明の馬へ続いています"},
    {R"(the name chain leads from record (\d+(?: \(offset \d+\))?) (@\d+@) back to record (\d+(?: \(offset \d+\))?) (@\d+@))",
     "馬名の連鎖がレコード $1 $2 からレコード $3 $4 へ戻っています"},
    {R"((@\d+@) begins with neither a letter nor a kana but stands on their chain)",
     "$1 は英字でもかなでもない文字で始まりますが、英字・かなの連鎖にあります"},
    {R"((@\d+@) comes after record (\d+(?: \(offset \d+\))?) (@\d+@), where a lookup of it stops)",
     "$1 はレコード $2 $3 の後にあり、その検索はそこで止まります"},
    {R"(the next name (-?\d+) of record (\d+(?: \(offset \d+\))?) (@\d+@) names no record)",
     "レコード $2 $3 の次の馬名 $1 はどのレコードでもありません"},
    // The export's reasons, after the horse they name.
    {R"(its name is empty; left out)", "馬名が空のため書き出しませんでした"},
    {R"(it bears the name of the unknown horse; left out)", "不明の馬の名前のため書き出しませんでした"},
    {R"(its name holds bytes that are not Shift-JIS text; left out)", "馬名に Shift-JIS でないバイトがあるため書き出しませんでした"},
    {R"(its name holds a control character; left out)", "馬名に制御文字があるため書き出しませんでした"},
    {R"(its name holds a capital letter, which the builder would lower; left out)",
     "馬名に大文字があり、作成時に小文字になるため書き出しませんでした"},
    {R"(the (stallion|broodmare|active horse) (\d+(?: \(offset \d+\))?) has the same name; left out)",
     "番号 $2 の馬と同じ名前のため書き出しませんでした"},
    {R"(the builder's file holds (\d+) horses beside the unknown horse and the chain end; left out)",
     "作成できるファイルは $1 頭までのため書き出しませんでした"},
    {R"(its sire field (-?\d+) names no record of (\S+); written as unknown)",
     "父の欄の $1 は $2 のどのレコードでもないため、父を不明として書き出しました"},
    {R"(its dam field (-?\d+) names no record of (\S+); written as unknown)",
     "母の欄の $1 は $2 のどのレコードでもないため、母を不明として書き出しました"},
    {R"(its sire, (.*), is not in the CSV; written as unknown)", "父 $1 は書き出されないため、父を不明として書き出しました"},
    {R"(its dam, (.*), is not in the CSV; written as unknown)", "母 $1 は書き出されないため、母を不明として書き出しました"},
    {R"(it is its own ancestor through its sire, (.*); that parent written as unknown)",
     "父 $1 を通じて自身の祖先となるため、父を不明として書き出しました"},
    {R"(it is its own ancestor through its dam, (.*); that parent written as unknown)",
     "母 $1 を通じて自身の祖先となるため、母を不明として書き出しました"},
};

// A message split into its sentence and the names it quotes. The N in @N@ is an index into names,
// so the two must travel together.
struct Words {
    std::string text;               // UTF-8, each quoted name as @N@
    // The brackets are part of each stored name, so the wordings must not add their own.
    std::vector<std::string> names;  // UTF-8, display form, in 「」
};

// The quoted names ("name" as stored, Shift-JIS or UTF-8) in display form.
Words TakeNames(std::string_view text, bool sjis)
{
    Words words;
    std::size_t at = 0;
    // Each round takes the text up to one quoted name and the name itself. For 'the name "X" is
    // also the name of record 7' the text becomes "the name @0@ is also the name of record 7" and
    // names[0] holds 「X」. Empty input gives empty text and no names.
    while (at < text.size()) {
        // Searching Shift-JIS bytes for a quote works because the second byte of a two-byte
        // character is 0x40 or above, and the quote is 0x22.
        const std::size_t open = text.find('"', at);
        const std::size_t close = open == std::string_view::npos ? open : text.find('"', open + 1);
        // Reached when no quote is left, and also when one is opened but not closed; in that case
        // the rest, quote included, is kept as ordinary text.
        if (close == std::string_view::npos) {
            words.text += sjis ? SjisToUtf8(text.substr(at)) : std::string(text.substr(at));
            break;
        }
        const std::string_view before = text.substr(at, open - at);
        words.text += sjis ? SjisToUtf8(before) : std::string(before);
        const std::string_view name = text.substr(open + 1, close - open - 1);
        // PedigreeName works on the stored Shift-JIS form, so a UTF-8 name is converted to it
        // first and the display form is converted back below. Characters that Shift-JIS lacks do
        // not survive this.
        const std::string stored = sjis ? std::string(name) : Utf8ToSjisLossy(name);
        words.text += "@" + std::to_string(words.names.size()) + "@";
        words.names.push_back(AfxTranslate("CheckTexts", "「") + SjisToUtf8(PedigreeName(stored)) + AfxTranslate("CheckTexts", "」"));
        at = close + 1;
    }
    return words;
}

// The text with each @N@ replaced by its name.
std::string WithNames(Words words)
{
    // Tokens may stand in another order than the names, occur more than once or be absent, since
    // each name is searched for separately. The closing @ keeps @1@ from matching the start of
    // @12@.
    for (std::size_t i = words.names.size(); i-- > 0;) {
        const std::string token = "@" + std::to_string(i) + "@";
        for (std::size_t at = words.text.find(token); at != std::string::npos; at = words.text.find(token, at))
            words.text.replace(at, token.size(), words.names[i]);
    }
    // The move is written out because a member of a parameter is not moved on return by itself,
    // and would be copied.
    return std::move(words.text);
}

// Puts one sentence into the interface's language and restores its names. The steps depend on
// their order: the table and the file nouns expect the English "(offset N)", so that is translated
// after both, and the names go in at the very end.
std::string Reworded(Words words)
{
    // The check words its details in English: an English interface shows them so.
    if (AfxInterfaceLanguage() == InterfaceLanguage::english)
        return Utf8ToSjisLossy(WithNames(std::move(words)));
    // Compiled once: the list asks for each row's detail as it shows it.
    static const std::vector<std::regex> englishWordings = [] {
        std::vector<std::regex> compiled;
        // Compiled in table order, so index i means the same entry in both arrays.
        for (const Wording& wording : kWordings)
            compiled.emplace_back(wording.english);
        return compiled;
    }();
    for (std::size_t i = 0; i < englishWordings.size(); ++i) {
        // The whole sentence has to match, not just a part, which is why JapaneseDumpReason cuts
        // off the horse in front beforehand. The first match ends the search, so a narrow pattern
        // must stand above a broader one that would also fit.
        if (std::regex_match(words.text, englishWordings[i])) {
            words.text = std::regex_replace(words.text, englishWordings[i], kWordings[i].japanese);
            break;
        }
    }
    // A horse named by its file, as the export names one: "stallion 12 @0@".
    static const std::regex fileNouns[] = {std::regex(R"(stallion (\d+(?: \(offset \d+\))? @\d+@))"),
                                           std::regex(R"(broodmare (\d+(?: \(offset \d+\))? @\d+@))"),
                                           std::regex(R"(active horse (\d+(?: \(offset \d+\))? @\d+@))")};
    // Runs parallel to fileNouns. "stallion 12 @0@" becomes "種牡馬 12 @0@"; a noun without a number
    // and a name token after it is left alone.
    static const char* const fileNounsJa[] = {"種牡馬 $1", "繁殖牝馬 $1", "現役馬 $1"};
    for (int i = 0; i < 3; ++i)
        words.text = std::regex_replace(words.text, fileNouns[i], fileNounsJa[i]);
    // 8 is the length of "(offset " in bytes. The replacement does not contain the text searched
    // for, so going on from the same position still moves forward.
    for (std::size_t at = words.text.find("(offset "); at != std::string::npos; at = words.text.find("(offset ", at))
        words.text.replace(at, 8, "(オフセット ");
    // The chain of an own ancestor.
    for (const auto& [from, to] : {std::pair<std::string, std::string>{" -> sire ", " → 父 "}, {" -> dam ", " → 母 "}})
        for (std::size_t at = words.text.find(from); at != std::string::npos; at = words.text.find(from, at))
            words.text.replace(at, from.size(), to);
    // The conversion to Shift-JIS comes after the names are back, as they are held in UTF-8 as
    // well.
    return Utf8ToSjisLossy(WithNames(std::move(words)));
}

}  // namespace

// Gives the short label for a kind of fault. A new FaultKind needs a case here, or it is shown
// under the general word at the end.
std::string JapaneseFaultKind(FaultKind kind)
{
    switch (kind) {
    case FaultKind::chainLoop: return AfxTranslateSjis("CheckTexts", "連鎖の循環");
    case FaultKind::chainOrder: return AfxTranslateSjis("CheckTexts", "連鎖の順序");
    case FaultKind::chainSkip: return AfxTranslateSjis("CheckTexts", "連鎖にない馬");
    case FaultKind::chainEnd: return AfxTranslateSjis("CheckTexts", "連鎖の終わり");
    case FaultKind::indexSlot: return AfxTranslateSjis("CheckTexts", "索引の枠");
    case FaultKind::duplicateName: return AfxTranslateSjis("CheckTexts", "馬名の重複");
    case FaultKind::duplicateNumber: return AfxTranslateSjis("CheckTexts", "番号の重複");
    case FaultKind::recordNumber: return AfxTranslateSjis("CheckTexts", "レコード番号");
    case FaultKind::pastLastRecord: return AfxTranslateSjis("CheckTexts", "範囲外のレコード");
    case FaultKind::unknownParent: return AfxTranslateSjis("CheckTexts", "不明な親");
    case FaultKind::ownAncestor: return AfxTranslateSjis("CheckTexts", "自身が祖先");
    case FaultKind::nameEncoding: return AfxTranslateSjis("CheckTexts", "馬名の文字");
    case FaultKind::nameLength: return AfxTranslateSjis("CheckTexts", "馬名の長さ");
    case FaultKind::fileSize: return AfxTranslateSjis("CheckTexts", "ファイルの大きさ");
    }
    // Reached for a value that none of the cases covers.
    return AfxTranslateSjis("CheckTexts", "問題");
}

std::string JapaneseFaultDetail(std::string_view sjisDetail)
{
    return Reworded(TakeNames(sjisDetail, true));
}

// Splits an export message into the horse it concerns and the reason, and rewords each by itself.
// A message without a horse in front is reworded whole.
std::string JapaneseDumpReason(std::string_view utf8Reason)
{
    // "stallion 12 \"name\": reason"
    static const std::regex who(R"(^(stallion|broodmare|active horse) (\d+(?: \(offset \d+\))?) (@\d+@): (.*)$)");
    Words words = TakeNames(utf8Reason, false);
    std::smatch match;
    if (!std::regex_match(words.text, match, who))
        return Reworded(std::move(words));
    // English needs no splitting: the sentence stays as it is, and just the names take their
    // display form.
    if (AfxInterfaceLanguage() == InterfaceLanguage::english)
        return Utf8ToSjisLossy(WithNames(std::move(words)));
    // The pattern allows three nouns, so whatever is neither stallion nor broodmare is the active
    // horse.
    const std::string file = match[1] == "stallion" ? "種牡馬" : match[1] == "broodmare" ? "繁殖牝馬" : "現役馬";
    const std::string head = file + " " + std::string(match[2]) + " " + std::string(match[3]) + ": ";
    const std::string rest = match[4];
    // Both halves get the full list of names because the numbering runs through the whole message:
    // the reason may hold @1@ while the head holds @0@. In the reason, "its sire, stallion 12 @1@,
    // is not in the CSV; written as unknown" matches the table, and the file noun is then replaced
    // inside the result.
    return Reworded(Words{head, words.names}) + Reworded(Words{rest, words.names});
}
