/*
 * Holds the main frame's menus, shortcut keys and texts as constant tables and answers lookups by
 * resource ID. A command's ID ties its menu item, accelerator row and prompt together, so changing
 * a command can touch three tables. The tables last as long as the program, so the views and spans
 * handed out stay valid. Texts go out as the source wording, because QT_TRANSLATE_NOOP only marks
 * them for translation. An ID that a lookup does not know gets an empty result, not an error.
 */
#include "ProgramResources.h"

#include "Resource.h"
#include "ResourceImages.h"

#include <utility>

namespace {

// Captions as stored: text, "(", 0x1E, the letter key, 0x1F, the kana key, ")",
// and for an item with a shortcut a tab and the shortcut's text. The literals
// are split after \x1E so that a letter A to F is not read as a hex digit.
constexpr MenuItemResource kFileMenu[] = {
    {ID_PEDIGREE_OPEN, QT_TRANSLATE_NOOP("Menu", "血統オープン(\x1E" "K\x1Fｹ)\tCtrl+K")},
    {ID_TEXT_OUTPUT, QT_TRANSLATE_NOOP("Menu", "ファイルに出力(\x1E" "F\x1Fﾌ)\tCtrl+F")},
    {ID_SEPARATOR, ""},
    {ID_FILE_PRINT, QT_TRANSLATE_NOOP("Menu", "印刷(\x1E" "P\x1Fｲ)...\tCtrl+P")},
    {ID_FILE_PRINT_PREVIEW, QT_TRANSLATE_NOOP("Menu", "印刷プレビュー(\x1E" "V\x1Fﾌ)")},
    {ID_SAVE_IMAGE, QT_TRANSLATE_NOOP("Menu", "画像として保存(\x1E" "I\x1Fｶ)...")},
    {ID_SEPARATOR, ""},
    {ID_DUMP_CSV, QT_TRANSLATE_NOOP("Menu", "CSVに書き出し(\x1E" "D\x1Fｶ)...")},
    {ID_CHECK_DATABASE, QT_TRANSLATE_NOOP("Menu", "データの点検(\x1E" "C\x1Fﾃ)...")},
    {ID_SEPARATOR, ""},
    {ID_ENVIRONMENT, QT_TRANSLATE_NOOP("Menu", "環境(\x1E" "E\x1Fｶ)")},
    {ID_SEPARATOR, ""},
    {ID_APP_EXIT, QT_TRANSLATE_NOOP("Menu", "終了(\x1E" "X\x1Fﾘ)")},
};
// The text after the tab is only a label; the key itself works through kMainAccelerators, so the
// two must change together. The letter in parentheses is independent of the shortcut: the
// offspring search has S here but Ctrl+J as its key.
constexpr MenuItemResource kOperationMenu[] = {
    {ID_TOPIC_MOVE, QT_TRANSLATE_NOOP("Menu", "トピックの移動(\x1E" "T\x1Fﾄ)\tF6")},
    {ID_TOPIC_BACK, QT_TRANSLATE_NOOP("Menu", "トピックを戻す(\x1E" "R\x1Fﾊ)\tF7")},
    {ID_SEPARATOR, ""},
    {ID_FIFTH_SIDE, QT_TRANSLATE_NOOP("Menu", "５代目の父母切替え(\x1E" "G\x1Fｺ)\tF8")},
    {ID_SHOW_CROSS, QT_TRANSLATE_NOOP("Menu", "クロスを表示(\x1E" "C\x1Fｸ)\tCtrl+C")},
    {ID_OFFSPRING_SEARCH, QT_TRANSLATE_NOOP("Menu", "産駒検索(\x1E" "S\x1Fｻ)\tCtrl+J")},
    {ID_SEPARATOR, ""},
    {ID_TRIAL_MATING, QT_TRANSLATE_NOOP("Menu", "試験配合(\x1E" "M\x1Fｼ)...\tCtrl+M")},
    {ID_LINES, QT_TRANSLATE_NOOP("Menu", "父系・牝系(\x1E" "L\x1Fｹ)...\tCtrl+L")},
    {ID_MATING_PLAN, QT_TRANSLATE_NOOP("Menu", "配合検討(\x1E" "R\x1Fﾊ)...\tCtrl+R")},
    {ID_MATING_COMPARE, QT_TRANSLATE_NOOP("Menu", "配合比較(\x1E" "H\x1Fﾊ)...\tCtrl+H")},
    {ID_MATING_GRID, QT_TRANSLATE_NOOP("Menu", "配合表(\x1E" "D\x1Fﾊ)...")},
    {ID_SHORTLIST, QT_TRANSLATE_NOOP("Menu", "候補リスト(\x1E" "O\x1Fｺ)...")},
    {ID_SEPARATOR, ""},
    {ID_CARRIER_SEARCH, QT_TRANSLATE_NOOP("Menu", "血統検索(\x1E" "B\x1Fｿ)...\tCtrl+B")},
    {ID_COI_SHARES, QT_TRANSLATE_NOOP("Menu", "近交分析(\x1E" "I\x1Fｷ)...\tCtrl+I")},
    {ID_POPULATION, QT_TRANSLATE_NOOP("Menu", "集団分析(\x1E" "P\x1Fﾌ)...\tCtrl+G")},
    {ID_RELATION, QT_TRANSLATE_NOOP("Menu", "血縁関係(\x1E" "K\x1Fｹ)...\tCtrl+D")},
};
// The toolbar and status bar items have neither a shortcut label nor a row in kMainAccelerators.
constexpr MenuItemResource kViewMenu[] = {
    {ID_VIEW_TOOLBAR, QT_TRANSLATE_NOOP("Menu", "ツールバー(\x1E" "T\x1Fﾊ)")},
    {ID_VIEW_STATUS_BAR, QT_TRANSLATE_NOOP("Menu", "ステータス バー(\x1E" "S\x1Fｽ)")},
    {ID_DEEP_CHART, QT_TRANSLATE_NOOP("Menu", "拡大血統表(\x1E" "E\x1Fｶ)\tCtrl+E")},
};
constexpr MenuItemResource kHelpMenu[] = {
    {ID_HELP_CONTENTS, QT_TRANSLATE_NOOP("Menu", "目次(\x1E" "H\x1Fﾍ)\tF1")},
    {ID_APP_ABOUT, QT_TRANSLATE_NOOP("Menu", "バージョン情報(\x1E" "A\x1Fﾊ)...")},
};
// The popups stand in the order of the menu bar. Each refers to an item array above, which
// therefore has to be defined first.
constexpr MenuPopupResource kMainMenu[] = {
    {QT_TRANSLATE_NOOP("Menu", "ﾌｧｲﾙ(\x1E" "F\x1Fﾌ)"), kFileMenu},
    {QT_TRANSLATE_NOOP("Menu", "操作(\x1E" "B\x1Fｷ)"), kOperationMenu},
    {QT_TRANSLATE_NOOP("Menu", "表示(\x1E" "V\x1Fﾋ)"), kViewMenu},
    {QT_TRANSLATE_NOOP("Menu", "ﾍﾙﾌﾟ(\x1E" "H\x1Fﾍ)"), kHelpMenu},
};

// FVIRTKEY makes the key a virtual-key code, and for a letter that code equals its capital, so 'C'
// with FCONTROL means Ctrl+C. A lower-case 'c' would name a different key.
constexpr UINT kCtrl = FVIRTKEY | FNOINVERT | FCONTROL;
constexpr UINT kPlain = FVIRTKEY | FNOINVERT;
// Escape is the one row without a menu item. Ctrl+P already prints, so the population figures,
// whose menu letter is P, answer to Ctrl+G.
constexpr AcceleratorResource kMainAccelerators[] = {
    {kCtrl, 'C', ID_SHOW_CROSS},
    {kCtrl, 'F', ID_TEXT_OUTPUT},
    {kCtrl, 'J', ID_OFFSPRING_SEARCH},
    {kCtrl, 'K', ID_PEDIGREE_OPEN},
    {kCtrl, 'M', ID_TRIAL_MATING},
    {kCtrl, 'P', ID_FILE_PRINT},
    {kCtrl, 'R', ID_MATING_PLAN},
    {kPlain, VK_F1, ID_HELP_CONTENTS},
    {kPlain, VK_F6, ID_TOPIC_MOVE},
    {kPlain, VK_F7, ID_TOPIC_BACK},
    {kPlain, VK_F8, ID_FIFTH_SIDE},
    {kCtrl, 'E', ID_DEEP_CHART},
    {kCtrl, 'L', ID_LINES},
    {kPlain, VK_ESCAPE, ID_END_TOPIC_MOVE},
    {kCtrl, 'B', ID_CARRIER_SEARCH},
    {kCtrl, 'I', ID_COI_SHARES},
    {kCtrl, 'G', ID_POPULATION},
    {kCtrl, 'D', ID_RELATION},
    {kCtrl, 'H', ID_MATING_COMPARE},
};

// Shared by two rows of kStrings, so the main frame's string and the application title cannot
// drift apart.
constexpr std::string_view kTitle = QT_TRANSLATE_NOOP("StringTable", "ゼンコラ ZENKORA for Windows");

// Command prompts are keyed by the command's own ID. The three _BOX commands are absent from
// kMainMenu but have prompts here too.
constexpr std::pair<UINT, std::string_view> kStrings[] = {
    {IDR_MAINFRAME, kTitle},
    {AFX_IDS_APP_TITLE, kTitle},
    {AFX_IDS_IDLEMESSAGE, QT_TRANSLATE_NOOP("StringTable", "待機中")},
    {ID_PEDIGREE_OPEN, QT_TRANSLATE_NOOP("StringTable", "馬名を入力して血統を表示します")},
    {ID_TEXT_OUTPUT, QT_TRANSLATE_NOOP("StringTable", "テキストファイルに血統表を出力します")},
    {ID_FILE_PRINT, QT_TRANSLATE_NOOP("StringTable", "血統図を印刷します")},
    {ID_FILE_PRINT_PREVIEW, QT_TRANSLATE_NOOP("StringTable", "印刷イメージを表示します")},
    {ID_SAVE_IMAGE, QT_TRANSLATE_NOOP("StringTable", "血統図をPNG、SVG、PDFファイルに保存します")},
    {ID_APP_EXIT, QT_TRANSLATE_NOOP("StringTable", "終了します")},
    {ID_TOPIC_MOVE, QT_TRANSLATE_NOOP("StringTable", "トピックの移動をします")},
    {ID_TOPIC_BACK, QT_TRANSLATE_NOOP("StringTable", "トピックを１つ戻します")},
    {ID_FIFTH_SIDE, QT_TRANSLATE_NOOP("StringTable", "５代目の表示を父母切り替えます")},
    {ID_SHOW_CROSS, QT_TRANSLATE_NOOP("StringTable", "５代までのクロスを表示・非表示")},
    {ID_OFFSPRING_SEARCH, QT_TRANSLATE_NOOP("StringTable", "産駒の検索をします")},
    {ID_TRIAL_MATING, QT_TRANSLATE_NOOP("StringTable", "種牡馬と繁殖牝馬を選んで仔の血統を表示します")},
    {ID_LINES, QT_TRANSLATE_NOOP("StringTable", "トピックの父系と牝系、牝系図と父系図を表示します")},
    {ID_VIEW_TOOLBAR, QT_TRANSLATE_NOOP("StringTable", "ﾂｰﾙﾊﾞｰの表示または非表示")},
    {ID_VIEW_STATUS_BAR, QT_TRANSLATE_NOOP("StringTable", "ｽﾃｰﾀｽﾊﾞｰの表示または非表示")},
    {ID_HELP_CONTENTS, QT_TRANSLATE_NOOP("StringTable", "ヘルプ目次を表示")},
    {ID_APP_ABOUT, QT_TRANSLATE_NOOP("StringTable", "ﾌﾟﾛｸﾞﾗﾑ情報､ﾊﾞｰｼﾞｮﾝ､版権の表示")},
    {ID_MATING_PLAN, QT_TRANSLATE_NOOP("StringTable", "繁殖牝馬に全種牡馬を、種牡馬に全繁殖牝馬を配合して近交係数の順に並べます")},
    {ID_DEEP_CHART, QT_TRANSLATE_NOOP("StringTable", "血統表を６～９代まで広げて別のウィンドウに表示します")},
    {ID_DUMP_CSV, QT_TRANSLATE_NOOP("StringTable", "データベース全体をmkdbが読むCSVファイルに書き出します")},
    {ID_CHECK_DATABASE, QT_TRANSLATE_NOOP("StringTable", "データファイルの壊れた所を探して一覧にします")},
    {ID_CARRIER_SEARCH, QT_TRANSLATE_NOOP("StringTable", "ある祖先を血統に持つ馬を探します")},
    {ID_COI_SHARES, QT_TRANSLATE_NOOP("StringTable", "近交係数の祖先ごとの内訳を表示します")},
    {ID_POPULATION, QT_TRANSLATE_NOOP("StringTable", "種牡馬・繁殖牝馬・現役馬を集団として創始馬、祖先、血縁の広がりを分析します")},
    {ID_CARRIERS_OF_BOX, QT_TRANSLATE_NOOP("StringTable", "この馬を血統に持つ馬を探します")},
    {ID_RELATION, QT_TRANSLATE_NOOP("StringTable", "二頭の馬の血縁係数と共通祖先を表示します")},
    {ID_RELATION_OF_BOX, QT_TRANSLATE_NOOP("StringTable", "この馬とトピックの血縁関係を表示します")},
    {ID_SHORTLIST, QT_TRANSLATE_NOOP("StringTable", "候補の種牡馬と繁殖牝馬の一覧を並べ替え、削除します")},
    {ID_SHORTLIST_ADD_BOX, QT_TRANSLATE_NOOP("StringTable", "この馬を候補リストに加えます")},
    {ID_MATING_COMPARE, QT_TRANSLATE_NOOP("StringTable", "２～４の試験配合の血統表、近交係数、クロスを並べて比べます")},
    {ID_MATING_GRID, QT_TRANSLATE_NOOP("StringTable", "候補の繁殖牝馬と種牡馬の全ての組合せの近交係数とクロスを表にします")},
};

}  // namespace

// Searches the table from the top, so order matters only if an ID is listed twice: the first row
// would win. The view returned points into a string literal and needs no copy.
std::optional<std::string_view> CProgramResources::String(UINT id) const
{
    for (const auto& [key, text] : kStrings) {
        if (key == id)
            return text;
    }
    // Having no string is told apart from having an empty one.
    return std::nullopt;
}

// The ID selects a whole menu bar, not a single popup; a command's ID finds nothing here.
std::span<const MenuPopupResource> CProgramResources::Menu(UINT id) const
{
    if (id == IDR_MAINFRAME)
        return kMainMenu;
    // An empty span, so a caller that loops over the result does nothing.
    return {};
}

// The same IDR_MAINFRAME selects the menu, the keys, the pictures and a string; they do not clash
// because each kind has its own lookup.
std::span<const AcceleratorResource> CProgramResources::Accelerators(UINT id) const
{
    if (id == IDR_MAINFRAME)
        return kMainAccelerators;
    return {};
}

// The image is converted to a pixmap on each call, and Qt needs a running QGuiApplication for
// that, so call this only after the application object exists. Other IDs give a null pixmap, which
// isNull() detects.
QPixmap CProgramResources::Bitmap(UINT id) const
{
    return id == IDR_MAINFRAME ? QPixmap::fromImage(ToolbarImages()) : QPixmap();
}

// Works as Bitmap does, with the same need for an application object and the same null pixmap for
// other IDs.
QPixmap CProgramResources::Icon(UINT id) const
{
    return id == IDR_MAINFRAME ? QPixmap::fromImage(ProgramIcon()) : QPixmap();
}

// QCursor has no null state, since a default one is the ordinary arrow; the optional is what lets
// a caller see that the ID is unknown.
std::optional<QCursor> CProgramResources::Cursor(UINT id) const
{
    if (id == IDC_TOPIC_CURSOR)
        return TopicCursor();
    return std::nullopt;
}
