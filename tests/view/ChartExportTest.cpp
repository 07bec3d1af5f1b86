// The chart out of the program: zenkora-cli chart to PNG, SVG and PDF, the
// window's print, preview and save-as-image commands through the modal hook,
// and files that are either written whole or not at all.
#include "ViewFixture.h"

#include "ImageProbe.h"
#include "MakeDatabase.h"
#include "ModalScript.h"
#include "PedigreeDoc.h"
#include "PedigreeView.h"
#include "Resource.h"
#include "RunProgram.h"
#include "ShiftJis.h"
#include "SjisText.h"

#include <QDate>
#include <QFileDialog>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QXmlStreamReader>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <set>

namespace fs = std::filesystem;

namespace {

constexpr const char* kTopic = "lantern of the moor";

// A logical length of the chart in pixels of an extent, rounded as the mapping rounds.
int Pixels(int logical, int extent, int units)
{
    return (logical * extent + units / 2) / units;
}

// Where a slot's name box stands in a picture of width x height: columns of
// 400 units, boxes 380 units wide and 102 high, centred in their share.
QRect SlotBox(int slot, int fifthParent, int width, int height)
{
    int generation = 0;
    while ((2 << generation) - 1 <= slot)
        ++generation;  // slot 1..2 is generation 1, 3..6 generation 2, ...
    const int first = (1 << generation) - 1;
    const int column = generation - 1;
    const int shares = generation == 5 ? 32 : 2 << generation;
    const int row = generation == 5 ? (slot - first - fifthParent) / 2 : slot - first;
    const int top = 2048 / shares - 51 + row * 2 * 2048 / shares;
    const int left = 10 + 400 * column;
    // A little inside the box, away from its rounded edges.
    return QRect(left * width / 2000 + 2, top * height / 2048 + 2, 376 * width / 2000 - 4, 98 * height / 2048 - 4);
}

class ChartExportTest : public ProgramTest {
protected:
    void SetUp() override
    {
        StartOn(ZENKORA_SAMPLE_DAT);
        Load(2, kTopic);
    }

    ProgramRun Cli(std::vector<std::string> args, long fileSizeLimit = -1)
    {
        args.insert(args.begin(), {"chart", "--data", ZENKORA_SAMPLE_DAT, "--category", "2", "--name", kTopic});
        return RunProgram(ZENKORA_CLI, std::move(args), Folder(), {}, fileSizeLimit);
    }

    static std::string Tool(const char* program, const fs::path& file)
    {
        return RunProgram(program, {file.string()}, file.parent_path()).out;
    }

    std::string TopicName() { return SjisToUtf8(Doc().SlotNames().at(0)); }

    // Saves the chart through 画像として保存 to file, answering question with
    // answer; returns the message boxes' texts (UTF-8).
    std::vector<std::string> SaveAsImage(const fs::path& file, int answer = IDYES)
    {
        ModalScript play(answer);
        play.ExpectSystem([&](QDialog& dialog) {
            dynamic_cast<QFileDialog&>(dialog).selectFile(QString::fromStdString(file.string()));
            return QDialog::Accepted;
        });
        Command(ID_SAVE_IMAGE);
        EXPECT_TRUE(play.AllOpened());
        std::vector<std::string> texts;
        for (const auto& box : play.boxes)
            texts.push_back(SjisToUtf8(box.text));
        return texts;
    }
};

// What an SVG file holds once parsed whole by an XML parser: its title and
// the text of its <text> elements, one after another. A file that is not
// well-formed is a test failure.
struct ParsedSvg {
    QString title;
    QString texts;
};

ParsedSvg ParseSvg(const fs::path& file)
{
    ParsedSvg parsed;
    const std::string bytes = ReadBytes(file);
    QXmlStreamReader xml(QByteArray::fromStdString(bytes));
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == u"title")
            parsed.title = xml.readElementText();
        else if (xml.isStartElement() && xml.name() == u"text")
            parsed.texts += xml.readElementText(QXmlStreamReader::IncludeChildElements) + u'|';
    }
    EXPECT_FALSE(xml.hasError()) << file << ": " << xml.errorString().toStdString() << " at line "
                                 << xml.lineNumber() << ", column " << xml.columnNumber();
    return parsed;
}

TEST_F(ChartExportTest, ThePngIsWhatTheWindowDrawsAtThatSize)
{
    for (const QSize size : {QSize(1024, 768), QSize(700, 900)}) {
        SCOPED_TRACE(std::to_string(size.width()) + " x " + std::to_string(size.height()));
        const ProgramRun run = Cli({"--out", "chart.png", "--width", std::to_string(size.width()), "--height",
                                    std::to_string(size.height())});
        ASSERT_EQ(run.status, 0) << run.err;
        const QImage picture = QImage(QString::fromStdString((Folder() / "chart.png").string()))
                                   .convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(picture.size(), size);
        EXPECT_TRUE(picture == Paint(size.width(), size.height()));

        // The column lines, and a yellow box exactly where the document marks
        // a repeated ancestor.
        for (int k = 1; k <= 4; ++k)
            EXPECT_EQ(PixelAt(picture, Pixels(400 * k, size.width(), 2000), 3), kBluePixel) << "column line " << k;
        int marked = 0;
        for (int slot = 1; slot <= 62; ++slot) {
            if (slot >= 31 && slot % 2 == 0)
                continue;  // the dams of the fifth column are not shown
            const bool repeated = Doc().SlotRepeated().at(static_cast<std::size_t>(slot)) == 1;
            marked += repeated ? 1 : 0;
            const int yellow = CountColor(picture, SlotBox(slot, 0, size.width(), size.height()), kYellowPixel);
            if (repeated)
                EXPECT_GT(yellow, 0) << "slot " << slot;
            else
                EXPECT_EQ(yellow, 0) << "slot " << slot;
        }
        EXPECT_GE(marked, 6);
    }
}

TEST_F(ChartExportTest, TheCrossPanelAndTheDamsOnlyWhenAsked)
{
    // The title box of the panel: its outline at logical (300, -100) .. (1700, -252).
    const QRect titleEdge(Pixels(300, 1024, 2000), Pixels(100, 768, 2048) + 2, 1, Pixels(152, 768, 2048) - 4);
    struct Case {
        std::vector<std::string> args;
        bool crosses;
        int fifthParent;
    };
    const Case cases[] = {{{}, false, 0}, {{"--crosses"}, true, 0}, {{"--fifth", "dams"}, false, 1}};
    for (const Case& c : cases) {
        std::vector<std::string> args = {"--out", "chart.png"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const ProgramRun run = Cli(args);
        ASSERT_EQ(run.status, 0) << run.err;
        const QImage picture = QImage(QString::fromStdString((Folder() / "chart.png").string()))
                                   .convertToFormat(QImage::Format_RGB32);
        EXPECT_EQ(CountColor(picture, titleEdge, kBlackPixel) > titleEdge.height() / 2, c.crosses);

        View().SetCrossShown(c.crosses);
        View().SetFifthParent(c.fifthParent);
        EXPECT_TRUE(picture == Paint(1024, 768)) << c.crosses << c.fifthParent;
    }
}

TEST_F(ChartExportTest, ThePdfIsOnePageOfTheAskedSizeWithTheTopicsName)
{
    struct Case {
        std::vector<std::string> size;
        const char* pageSize;
    };
    const Case cases[] = {{{}, "842 x 595 pts (A4)"}, {{"--width", "500", "--height", "300"}, "500 x 300 pts"}};
    for (const Case& c : cases) {
        std::vector<std::string> args = {"--out", "chart.pdf"};
        args.insert(args.end(), c.size.begin(), c.size.end());
        const ProgramRun run = Cli(args);
        ASSERT_EQ(run.status, 0) << run.err;
        const std::string info = Tool("/usr/bin/pdfinfo", Folder() / "chart.pdf");
        EXPECT_NE(info.find("Pages:           1\n"), std::string::npos) << info;
        EXPECT_NE(info.find(std::string("Page size:       ") + c.pageSize), std::string::npos) << info;
        RunProgram("/usr/bin/pdftotext", {"chart.pdf", "chart.txt"}, Folder());
        EXPECT_NE(ReadBytes(Folder() / "chart.txt").find(TopicName()), std::string::npos);
    }
}

TEST_F(ChartExportTest, TheSvgIsWellFormedAndHoldsEveryAncestorsNameClippedToItsBox)
{
    const ProgramRun run = Cli({"--out", "chart.svg"});
    ASSERT_EQ(run.status, 0) << run.err;
    QXmlStreamReader xml(QByteArray::fromStdString(ReadBytes(Folder() / "chart.svg")));
    // The text under each clip (a line in several fonts is several elements),
    // and all text together.
    std::map<QString, QString> clipped;
    QString all;
    QString clip;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == u"g")
            clip = xml.attributes().value(QStringLiteral("clip-path")).toString();
        if (xml.isStartElement() && xml.name() == u"text") {
            const QString text = xml.readElementText();
            all += text;
            if (!clip.isEmpty())
                clipped[clip] += text;
        }
    }
    ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    for (int slot = 1; slot <= 62; ++slot) {
        if (slot >= 31 && slot % 2 == 0)
            continue;
        const QString name = SjisToQString(Doc().SlotNames().at(static_cast<std::size_t>(slot)));
        EXPECT_TRUE(all.contains(name)) << "slot " << slot << " " << name.toStdString();
        EXPECT_TRUE(std::any_of(clipped.begin(), clipped.end(), [&](const auto& entry) { return entry.second == name; }))
            << "slot " << slot << " " << name.toStdString() << " is not clipped to its box";
    }
    EXPECT_TRUE(all.contains(QString::fromStdString(TopicName())));
}

TEST_F(ChartExportTest, AFailedWriteLeavesNothingBehind)
{
    fs::create_directory(Folder() / "taken.png");
    fs::create_directory(Folder() / "locked");
    fs::permissions(Folder() / "locked", fs::perms::owner_read | fs::perms::owner_exec);
    struct Case {
        const char* what;
        std::string out;
        fs::path folder;
        bool needsPermissions;
        long fileSizeLimit;
    };
    const Case cases[] = {
        {"missing folder", (Folder() / "nowhere" / "chart.png").string(), Folder(), false, -1},
        {"a folder in the way", (Folder() / "taken.png").string(), Folder(), false, -1},
        {"no permission", (Folder() / "locked" / "chart.pdf").string(), Folder() / "locked", true, -1},
        {"a full disk", (Folder() / "chart.svg").string(), Folder(), false, 4096},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.needsPermissions && ::geteuid() == 0)
            continue;  // the superuser writes anywhere
        const std::set<std::string> before = TempFolder::NamesIn(c.folder);
        const ProgramRun run = Cli({"--out", c.out}, c.fileSizeLimit);
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.err.find("zenkora-cli chart: " + c.out + ": "), std::string::npos) << run.err;
        EXPECT_EQ(TempFolder::NamesIn(c.folder), before);
    }
    fs::permissions(Folder() / "locked", fs::perms::owner_all);
}

// Names that XML would read as markup, and the control bytes of a damaged
// record, give a well-formed SVG in the tool and in the window alike: markup
// escaped, the title too, and a character that XML cannot hold as U+FFFD.
TEST_F(ChartExportTest, HostileAndDamagedNamesGiveWellFormedSvg)
{
    const fs::path csv = Folder() / "hostile.csv";
    WriteBytes(csv, "category,name,sire,dam,number\n"
                    "0,]]> sire,,,1\n"
                    "1,damaged zqxw,,,2\n"
                    "2,foal <&>,]]> sire,damaged zqxw,3\n");
    const fs::path data = Folder() / "hostile";
    ASSERT_TRUE(MakeDatabase(csv, data).errors.empty());
    // The dam's record damaged in place: NUL, form feed, ESC and 0x01 in her name.
    std::string records = ReadBytes(data / "b1.pro");
    const std::size_t at = records.find("zqxw");
    ASSERT_NE(at, std::string::npos);
    records.replace(at, 4, std::string("\x00\x0c\x1b\x01", 4));
    WriteBytes(data / "b1.pro", records);

    const ProgramRun run = RunProgram(ZENKORA_CLI, {"chart", "--data", data.string(), "--category", "2", "--name",
                                                    "foal <&>", "--out", "tool.svg"},
                                      Folder());
    ASSERT_EQ(run.status, 0) << run.err;
    StartOn(data);
    Load(2, "foal <&>");
    EXPECT_TRUE(SaveAsImage(Folder() / "window.svg").empty());

    for (const char* file : {"tool.svg", "window.svg"}) {
        SCOPED_TRACE(file);
        const ParsedSvg svg = ParseSvg(Folder() / file);
        EXPECT_EQ(svg.title, QStringLiteral("Foal <&>"));
        EXPECT_TRUE(svg.texts.contains(QStringLiteral("]]> Sire"))) << svg.texts.toStdString();
        EXPECT_TRUE(svg.texts.contains(QStringLiteral("Damaged \uFFFD\uFFFD\uFFFD\uFFFD"))) << svg.texts.toStdString();
    }
}

// Under sudo or in a container XDG_RUNTIME_DIR is not set; Qt's warning about
// it is no part of the tool's output, which carries only its own messages.
TEST_F(ChartExportTest, TheToolPrintsOnlyItsOwnMessages)
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    const std::string saved = runtime != nullptr ? runtime : "";
    ::unsetenv("XDG_RUNTIME_DIR");
    const ProgramRun run = Cli({"--out", "chart.png"});
    if (runtime != nullptr)
        ::setenv("XDG_RUNTIME_DIR", saved.c_str(), 1);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, "chart.png\n");
}

// A FIFO, a device, a link to a device and a loop of links where the chart
// goes are refused with the reports' message and stay as they are, in the
// tool and, after はい, in the window.
TEST_F(ChartExportTest, WhatIsNoRegularFileIsRefusedAndKept)
{
    ASSERT_EQ(::mkfifo((Folder() / "fifo.svg").c_str(), 0600), 0);
    fs::create_symlink("/dev/null", Folder() / "null.png");
    fs::create_symlink("loop-b.pdf", Folder() / "loop-a.pdf");
    fs::create_symlink("loop-a.pdf", Folder() / "loop-b.pdf");
    const bool device = ::mknod((Folder() / "device.svg").c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0;
    struct Case {
        const char* name;
        fs::file_type type;  // of what the name itself is
        const char* reason;  // the tool's
        const char* userReason;  // the window's
    };
    std::vector<Case> cases = {
        {"fifo.svg", fs::file_type::fifo, "not a regular file", "通常のファイルではありません"},
        {"null.png", fs::file_type::symlink, "not a regular file", "通常のファイルではありません"},
        {"loop-a.pdf", fs::file_type::symlink, "Too many levels of symbolic links", "シンボリックリンクが循環"},
    };
    if (device)  // only the superuser makes device nodes
        cases.push_back({"device.svg", fs::file_type::character, "not a regular file", "通常のファイルではありません"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = Folder() / c.name;
        const ProgramRun run = Cli({"--out", file.string()});
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.err, "zenkora-cli chart: " + file.string() + ": " + c.reason + "\n");
        EXPECT_EQ(fs::symlink_status(file).type(), c.type);

        // The question (not for a loop, which names nothing that exists),
        // then the refusal.
        const std::vector<std::string> boxes = SaveAsImage(file);
        ASSERT_FALSE(boxes.empty());
        EXPECT_NE(boxes.back().find(file.string()), std::string::npos) << boxes.back();
        EXPECT_NE(boxes.back().find(c.userReason), std::string::npos) << boxes.back();
        EXPECT_EQ(fs::symlink_status(file).type(), c.type);
    }
    EXPECT_EQ(fs::status("/dev/null").type(), fs::file_type::character);
}

TEST_F(ChartExportTest, PrintingPutsTheTitledChartOnOneLandscapePage)
{
    const fs::path page = Folder() / "page.pdf";
    ModalScript play;
    play.ExpectSystem([&](QDialog& dialog) {
        QPrinter* printer = dynamic_cast<QPrintDialog&>(dialog).printer();
        EXPECT_EQ(printer->pageLayout().orientation(), QPageLayout::Landscape);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(QString::fromStdString(page.string()));
        return QDialog::Accepted;
    });
    Command(ID_FILE_PRINT);
    ASSERT_TRUE(play.AllOpened());

    const std::string info = Tool("/usr/bin/pdfinfo", page);
    EXPECT_NE(info.find("Pages:           1\n"), std::string::npos) << info;
    RunProgram("/usr/bin/pdftotext", {"-layout", "page.pdf", "page.txt"}, Folder());
    const std::string text = ReadBytes(Folder() / "page.txt");
    const std::string title = text.substr(0, text.find('\n'));
    EXPECT_TRUE(title.starts_with(TopicName() + " 2021 ")) << title;
    EXPECT_TRUE(title.ends_with(QDate::currentDate().toString("yyyy/MM/dd").toStdString())) << title;
    // The coefficient line under the title.
    const std::string second = text.substr(text.find('\n') + 1, text.find('\n', text.find('\n') + 1) - text.find('\n') - 1);
    EXPECT_TRUE(second.starts_with("近交係数 5代 ")) << second;
    // The chart fills the printable area down to its bottom margin, whatever
    // the window's proportions: its frame's lowest row is near the foot of
    // the sheet, its rightmost column near the right edge.
    RunProgram("/usr/bin/pdftoppm", {"-r", "50", "-png", "-singlefile", "page.pdf", "page"}, Folder());
    const QImage sheet = QImage(QString::fromStdString((Folder() / "page.png").string())).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(sheet.isNull());
    const QRect ink = InkBounds(sheet, kWhitePixel, sheet.rect());
    EXPECT_GT(ink.bottom(), sheet.height() * 95 / 100) << ink.bottom() << " of " << sheet.height();
    EXPECT_GT(ink.right(), sheet.width() * 95 / 100) << ink.right() << " of " << sheet.width();
    fs::copy_file(page, ZENKORA_PRINTED_PAGE, fs::copy_options::overwrite_existing);

    // Cancelled, nothing is printed.
    fs::remove(page);
    play.ExpectSystem([](QDialog&) { return QDialog::Rejected; });
    Command(ID_FILE_PRINT);
    EXPECT_FALSE(fs::exists(page));
    EXPECT_TRUE(play.boxes.empty());

    // A printer that refuses the page is a message naming it.
    const fs::path nowhere = Folder() / "nowhere" / "page.pdf";
    play.ExpectSystem([&](QDialog& dialog) {
        QPrinter* printer = dynamic_cast<QPrintDialog&>(dialog).printer();
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(QString::fromStdString(nowhere.string()));
        return QDialog::Accepted;
    });
    Command(ID_FILE_PRINT);
    ASSERT_EQ(play.boxes.size(), 1u);
    EXPECT_NE(SjisToUtf8(play.boxes[0].text).find(nowhere.string()), std::string::npos) << SjisToUtf8(play.boxes[0].text);
}

TEST_F(ChartExportTest, ThePreviewShowsTheSamePage)
{
    ModalScript play;
    play.ExpectSystem([](QDialog& dialog) {
        auto* preview = dynamic_cast<QPrintPreviewDialog&>(dialog).findChild<QPrintPreviewWidget*>();
        EXPECT_NE(preview, nullptr);
        if (preview != nullptr) {
            preview->resize(900, 700);
            preview->updatePreview();
            EXPECT_EQ(preview->pageCount(), 1);
            EXPECT_EQ(preview->orientation(), QPageLayout::Landscape);
            // The page shrinks to the view and its lines with it: no blue run
            // across a line is thicker than the topic's line, yet blue is there
            // (column lines run long; they are not counted).
            const QImage shot = preview->grab().toImage().convertToFormat(QImage::Format_RGB32);
            int blue = 0;
            int thickest = 0;
            for (int x = 0; x < shot.width(); ++x) {
                int run = 0;
                for (int y = 0; y <= shot.height(); ++y) {
                    if (y < shot.height() && PixelAt(shot, x, y) == kBluePixel) {
                        ++run;
                        ++blue;
                        continue;
                    }
                    if (run < 50)
                        thickest = std::max(thickest, run);
                    run = 0;
                }
            }
            EXPECT_GT(blue, 0);
            EXPECT_LE(thickest, 5);
        }
        return QDialog::Rejected;
    });
    Command(ID_FILE_PRINT_PREVIEW);
    EXPECT_TRUE(play.AllOpened());
}

TEST_F(ChartExportTest, SaveAsImageWritesEachTypeAndAsksBeforeReplacing)
{
    View().SetCrossShown(true);
    const QImage window = Paint(800, 600);
    struct Case {
        const char* file;
        std::string_view magic;
    };
    const Case cases[] = {{"saved.png", "\x89PNG"}, {"saved.svg", "<?xml"}, {"saved.pdf", "%PDF"}, {"typed", "\x89PNG"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        ModalScript play;
        play.ExpectSystem([&](QDialog& dialog) {
            auto& files = dynamic_cast<QFileDialog&>(dialog);
            EXPECT_EQ(files.nameFilters(), (QStringList{"PNG (*.png)", "SVG (*.svg)", "PDF (*.pdf)"}));
            EXPECT_EQ(files.acceptMode(), QFileDialog::AcceptSave);
            EXPECT_EQ(QFileInfo(files.selectedFiles().value(0)).fileName(), QStringLiteral("Lantern of the Moor.png"));
            files.selectFile(QString::fromStdString((Folder() / c.file).string()));
            return QDialog::Accepted;
        });
        Command(ID_SAVE_IMAGE);
        ASSERT_TRUE(play.AllOpened());
        EXPECT_TRUE(play.boxes.empty());
        const fs::path written = Folder() / (std::string(c.file) + (std::string_view(c.file) == "typed" ? ".png" : ""));
        EXPECT_TRUE(ReadBytes(written).starts_with(c.magic));
    }
    // The picture is the window's, cross panel and all.
    const QImage saved = QImage(QString::fromStdString((Folder() / "saved.png").string())).convertToFormat(QImage::Format_RGB32);
    EXPECT_TRUE(saved == window);

    // An existing file is replaced only when the user says so.
    for (const int answer : {IDNO, IDYES}) {
        WriteBytes(Folder() / "saved.png", "old");
        ModalScript play(answer);
        play.ExpectSystem([&](QDialog& dialog) {
            dynamic_cast<QFileDialog&>(dialog).selectFile(QString::fromStdString((Folder() / "saved.png").string()));
            return QDialog::Accepted;
        });
        Command(ID_SAVE_IMAGE);
        ASSERT_EQ(play.boxes.size(), 1u);
        EXPECT_NE(SjisToUtf8(play.boxes[0].text).find("saved.png は既に存在します。"), std::string::npos);
        EXPECT_EQ(ReadBytes(Folder() / "saved.png") == "old", answer == IDNO);
    }

    // A file that cannot be written gives its reason in Japanese, as a report does.
    WriteBytes(Folder() / "plain", "");
    const fs::path blocked = Folder() / "plain" / "saved.png";
    ModalScript play;
    play.ExpectSystem([&](QDialog& dialog) {
        dynamic_cast<QFileDialog&>(dialog).selectFile(QString::fromStdString(blocked.string()));
        return QDialog::Accepted;
    });
    Command(ID_SAVE_IMAGE);
    ASSERT_EQ(play.boxes.size(), 1u);
    EXPECT_EQ(SjisToUtf8(play.boxes[0].text), "ファイルに書き込めませんでした。\nファイル「" + blocked.string() +
                                                  "」: パスの途中にフォルダでないものがあります");
}

TEST_F(ChartExportTest, PrintAndSaveAreGreyedUntilAChartIsShown)
{
    Start();
    for (const UINT id : {ID_FILE_PRINT, ID_FILE_PRINT_PREVIEW, ID_SAVE_IMAGE})
        EXPECT_FALSE(IsEnabled(id)) << id;
    Load(2, "the topic");
    for (const UINT id : {ID_FILE_PRINT, ID_FILE_PRINT_PREVIEW, ID_SAVE_IMAGE})
        EXPECT_TRUE(IsEnabled(id)) << id;
}

// The deep chart is drawn where its names can be read unless a size is
// given; a size too small for them is drawn and the size needed said.
TEST_F(ChartExportTest, TheDeepChartIsDrawnWhereItsNamesCanBeRead)
{
    const ProgramRun readable = Cli({"--out", "deep.png", "--generations", "9"});
    ASSERT_EQ(readable.status, 0) << readable.err;
    EXPECT_TRUE(readable.err.empty()) << readable.err;
    EXPECT_EQ(QImage(QString::fromStdString((Folder() / "deep.png").string())).size(), QSize(1440, 7168));

    const ProgramRun small = Cli({"--out", "small.png", "--generations", "9", "--width", "1024", "--height", "768"});
    ASSERT_EQ(small.status, 0) << small.err;
    EXPECT_EQ(QImage(QString::fromStdString((Folder() / "small.png").string())).size(), QSize(1024, 768));
    EXPECT_NE(small.err.find("they need at least 1440 x 7168"), std::string::npos) << small.err;
}

}  // namespace
