// The sample pack holds every picture the game asks for by name: the names written in the code and those
// it makes from the tables' rows. A picture stretched as a nine-slice is larger than the margins it is
// stretched by, and a picture of words shows them.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "Classes/data/BattleStageTable.h"
#include "Classes/data/BattlefieldTable.h"
#include "Classes/data/CItem.h"
#include "Classes/data/EnemyTable.h"
#include "Classes/data/GeneralTable.h"
#include "Classes/data/ItemTable.h"
#include "Classes/data/TroopTable.h"
#include "tests/Classes/data/ConfigFilesTest.h"
#include "tests/support/GxPngFile.h"

namespace {

namespace fs = std::filesystem;

// Collects picture names from two sides, the text of the game's sources and the rows of its
// tables, and looks each up in an index of the pack's files and sheet frames. The sources are
// searched with regular expressions, not parsed, so a call or constant written in a form the
// patterns don't know is passed over; lower bounds on the number of finds keep a pattern that
// stopped matching from passing unnoticed. The nine-slice test also resolves named constants to
// compare margins with picture sizes, and the last test reads the pixels of some title pictures.
const fs::path kPack = GX_RES_DIR;
// The folder above the pack, where Classes and app lie.
const fs::path kSources = fs::path(GX_RES_DIR) / "..";
// The folders the game searches for a file by name (AppDelegate::kSearchPaths), and the pack's root.
const char* const kSearchFolders[] = {"", "Data", "Animation", "Audio", "FNT", "Uncompressed"};

struct Size {
    int width = 0;
    int height = 0;
};

// A file that can't be opened gives an empty text, in which the patterns of this file find
// nothing.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Empty when the file can't be read as a PNG, so a caller has to test the result before using the
// size.
std::optional<Size> pngSize(const fs::path& path) {
    gx::test::GxPngFile png;
    if (!gx::test::gxReadPng(path.string(), &png)) {
        return std::nullopt;
    }
    return Size{png.width, png.height};
}

// Every picture a name reaches: the files of the searched folders and the frames of every sheet.
class PackPictures {
public:
    PackPictures() {
        for (const char* folder : kSearchFolders) {
            // This looks at the folder itself and not below it, so a picture in an unlisted
            // subfolder doesn't count as found. A listed folder that doesn't exist throws.
            for (const auto& entry : fs::directory_iterator(kPack / folder)) {
                if (entry.is_regular_file()) {
                    // When two folders hold the same name, the later one in kSearchFolders
                    // replaces the earlier.
                    m_files[entry.path().filename().string()] = entry.path();
                }
            }
        }
        // Captures a frame's name, width and height. The text
        // <key>a.png</key><dict><key>frame</key><string>{{2,2},{40,30}} records a.png as 40 by 30.
        // The key and its dict must touch, and the numbers must be written without spaces.
        const std::regex frame(
            R"(<key>([^<]+)</key><dict>\s*<key>frame</key><string>\{\{-?\d+,-?\d+\},\{(\d+),(\d+)\}\})");
        // Sheets are taken from any depth of the pack, unlike the loose files above.
        for (const auto& entry : fs::recursive_directory_iterator(kPack)) {
            if (entry.path().extension() != ".plist") {
                continue;
            }
            const std::string text = readFile(entry.path());
            for (std::sregex_iterator it(text.begin(), text.end(), frame), end; it != end; ++it) {
                m_frames[(*it)[1]] = Size{std::stoi((*it)[2]), std::stoi((*it)[3])};
            }
        }
    }

    bool isFile(const std::string& name) const { return m_files.count(name) != 0; }
    bool has(const std::string& name) const { return isFile(name) || m_frames.count(name) != 0; }

    // A loose file takes precedence over a frame of the same name. The result is empty both for an
    // unknown name and for a file that is no readable PNG.
    std::optional<Size> sizeOf(const std::string& name) const {
        if (const auto file = m_files.find(name); file != m_files.end()) {
            return pngSize(file->second);
        }
        if (const auto frame = m_frames.find(name); frame != m_frames.end()) {
            return frame->second;
        }
        return std::nullopt;
    }

    // Only for names isFile accepts: at() throws for a name that exists merely as a frame of a
    // sheet.
    const fs::path& pathOf(const std::string& name) const { return m_files.at(name); }

private:
    std::map<std::string, fs::path> m_files;
    std::map<std::string, Size> m_frames;
};

// The game's sources, each file's text with its runs of white space made one space.
std::map<fs::path, std::string> gameSources() {
    std::map<fs::path, std::string> sources;
    for (const char* folder : {"Classes", "app"}) {
        for (const auto& entry : fs::recursive_directory_iterator(kSources / folder)) {
            const std::string extension = entry.path().extension().string();
            if (extension == ".cpp" || extension == ".h") {
                // With each run of white space made one space, a call broken over several lines
                // reads like one on a single line, and the patterns below can ask for exactly one
                // space after a comma or a plus sign. The full path stays the key, because
                // constants are later looked up in neighbouring files.
                sources[entry.path()] = std::regex_replace(readFile(entry.path()), std::regex(R"(\s+)"), " ");
            }
        }
    }
    return sources;
}

// Points the table singletons at the pack's Data folder, so that the rows and the pictures come
// from the same pack.
class SamplePackPicturesTest : public ConfigFilesTest {
protected:
    void SetUp() override {
        ConfigFilesTest::SetUp();
        useRoot(kPack.string() + "/Data/");
    }

    void expectPicture(const std::string& name, const std::string& where) const {
        EXPECT_TRUE(m_pictures.has(name)) << where << " asks for " << name;
    }

    // GoogleTest makes a new fixture object for each test, so the whole index is built again every
    // time, before SetUp runs. It needs only kPack and no table.
    const PackPictures m_pictures;
};

TEST_F(SamplePackPicturesTest, EveryPictureTheCodeNamesIsInThePack) {
    // A whole name; the ends the code joins to a table's value ("_icon.png", "0.png" after a stem) are
    // the tables' test's.
    const std::regex literal(R"re((\+ )?"([A-Za-z][A-Za-z0-9_]*\.png)")re");
    int names = 0;
    for (const auto& [path, text] : gameSources()) {
        for (std::sregex_iterator it(text.begin(), text.end(), literal), end; it != end; ++it) {
            // The first group matches when "+ " stands before the quote, which marks the end of a
            // joined name rather than a whole one. Ends such as "_icon.png" never get this far, as
            // the pattern wants a letter first.
            if (!(*it)[1].matched) {
                expectPicture((*it)[2], path.filename().string());
                ++names;
            }
        }
    }
    // Counts every occurrence, repeats included, and fails if the pattern or the source folders
    // stop yielding names.
    EXPECT_GT(names, 300);
}

TEST_F(SamplePackPicturesTest, EveryPictureTheTablesNameIsInThePack) {
    for (const auto& [id, item] : ItemTable::getInstance()->records()) {
        const std::string where = "item " + std::to_string(id);
        const std::string image = item->getImage();
        expectPicture(image + "_icon.png", where);
        const int kind = item->getType();
        if (kind == kItemTypeTroopCard || kind == kItemTypeGeneralCard) {
            expectPicture(image + "_battle.png", where);
        }
        if (kind == kItemTypeGeneralCard) {
            expectPicture(image + "_detail.png", where);
            expectPicture(image + "_head.png", where);
        }
        if (kind == kItemTypeCounsellorCard) {
            expectPicture(image + "_image.png", where);
            expectPicture(image + "_name.png", where);
            // The counsellor's head is named by the item's id, while the other pictures use the
            // image field.
            expectPicture(std::to_string(id) + "_head.png", where);
        }
    }
    for (const auto& [id, general] : GeneralTable::getInstance()->records()) {
        const std::string where = "general " + std::to_string(id);
        for (const char* suffix : {"_icon.png", "_choose.png", "_head.png", "_Icon_Assign.png"}) {
            expectPicture(std::to_string(id) + suffix, where);
        }
        // General 110001, for example, asks for general_name_110001.png; the two names after it
        // depend on type fields, so many generals share those pictures.
        expectPicture("general_name_" + std::to_string(id) + ".png", where);
        expectPicture("troop_type_" + std::to_string(general->getType2()) + ".png", where);
        expectPicture("color_type_" + std::to_string(general->getType3()) + ".png", where);
    }
    for (const auto& [id, troop] : TroopTable::getInstance()->records()) {
        const std::string where = "troop " + std::to_string(id);
        // The index compares names by case, so "_Battle.png" here and "_battle.png" of the item
        // cards are two different pictures.
        expectPicture(std::to_string(id) + "_Battle.png", where);
        // The training page shows a troop's suit away from the battle and its sheet: a picture of its own.
        const std::string suit = "xin_zhan_dou_hua_se_" + std::to_string(troop->getType3()) + ".png";
        EXPECT_TRUE(m_pictures.isFile(suit)) << where << " asks for " << suit;
    }
    for (const auto& [id, enemy] : EnemyTable::getInstance()->records()) {
        const std::string where = "enemy " + std::to_string(id);
        for (const char* suffix : {"_icon.png", "_head.png", "_detail.png"}) {
            expectPicture(enemy->getEnemyPic() + suffix, where);
        }
        expectPicture("troop_type_" + std::to_string(enemy->getTroopType()) + ".png", where);
    }
    for (const auto& [id, chapter] : BattlefieldTable::getInstance()->records()) {
        const std::string where = "chapter " + std::to_string(id);
        // A chapter's two pictures have stems from different fields, its enemy picture and its
        // title.
        expectPicture(chapter->getEnemyPic() + "_campaign.png", where);
        expectPicture(chapter->getTitle() + "_campaign_title.png", where);
    }
    for (const auto& [id, stage] : BattleStageTable::getInstance()->records()) {
        // Waves count from 1: a stage with the battleground "field" and three waves asks for
        // field_1.png, field_2.png and field_3.png.
        for (int wave = 1; wave <= stage->getWaveCount(); ++wave) {
            expectPicture(stage->getBattleground() + "_" + std::to_string(wave) + ".png",
                          "stage " + std::to_string(id));
        }
    }
}

// The margins a source stretches its nine-slices by, where they are written as numbers or as named
// numbers: "insetFrame(picture, inset, ...)" and "addStretched(parent, picture, corner, ...)".
class NineSliceUses {
public:
    // One stretch found in the sources: the picture, its margins across and down, and the name of
    // the source file for the failure message.
    struct Use {
        std::string picture;
        float x = 0.0f;
        float y = 0.0f;
        std::string where;
    };

    explicit NineSliceUses(const std::map<fs::path, std::string>& sources) : m_sources(sources) {
        // The second group is the picture, quoted or a constant's name, and the third the margin:
        // a GxPoint, a number or a name. In addStretched(parent, "a.png", 12.0f) the optional part
        // takes "parent, ", leaving "a.png" and 12.0f.
        const std::regex call(
            R"re((insetFrame|addStretched)\((?:[A-Za-z_:>\-]+, )?("[A-Za-z0-9_]+\.png"|[A-Za-z_:]+), ((?:gx::)?GxPoint\([^)]*\)|[A-Za-z_:0-9.f]+)[,)])re");
        for (const auto& [path, text] : sources) {
            for (std::sregex_iterator it(text.begin(), text.end(), call), end; it != end; ++it) {
                const std::optional<std::string> picture = pictureOf((*it)[2], path);
                const std::optional<std::pair<float, float>> margins = marginsOf((*it)[3], path);
                // A call whose picture or margin can't be resolved is dropped without a failure,
                // which is why the test checks how many remain.
                if (picture && margins) {
                    m_uses.push_back({*picture, margins->first, margins->second, path.filename().string()});
                }
            }
        }
    }

    const std::vector<Use>& uses() const { return m_uses; }

private:
    // Turns "Panel::kCorner" into "kCorner"; a name without a colon comes back unchanged.
    static std::string lastName(const std::string& name) {
        const size_t colon = name.rfind(':');
        return colon == std::string::npos ? name : name.substr(colon + 1);
    }

    // The definition's right-hand side of a named constant: in the file, its header, or the only file
    // that defines it.
    std::optional<std::string> definition(const std::string& qualified, const fs::path& path) const {
        const std::string name = lastName(qualified);
        // Takes all from the =, brace or parenthesis up to the semicolon. "kInset = 12.0f;" yields
        // "12.0f", while "kCorner(20, 30);" yields "20, 30)" with its closing bracket, which the
        // pattern in marginsOf allows for.
        const std::regex defined("\\b" + name + R"( ?(?:=|\{|\() ?([^;]*);)");
        // Searched in this order, the using file first, so its own constant wins over one of the
        // same name elsewhere. The path is copied because replace_extension changes the object it
        // is called on.
        std::vector<fs::path> places = {path, fs::path(path).replace_extension(".h")};
        // For Panel::kCorner the header Panel.h in the same folder is tried as well. The prefix
        // gx:: is left out, being a namespace and not a class with a header of its own.
        if (const size_t colon = qualified.find("::");
            colon != std::string::npos && qualified.rfind("gx::", 0) != 0) {
            places.push_back(path.parent_path() / (qualified.substr(0, colon) + ".h"));
        }
        for (const fs::path& place : places) {
            const auto source = m_sources.find(place);
            std::smatch match;
            if (source != m_sources.end() && std::regex_search(source->second, match, defined)) {
                return match[1].str();
            }
        }
        return std::nullopt;
    }

    std::optional<std::string> pictureOf(const std::string& argument, const fs::path& path) const {
        if (argument.front() == '"') {
            // Strips the two quotes.
            return argument.substr(1, argument.size() - 2);
        }
        std::smatch match;
        const std::optional<std::string> value = definition(argument, path);
        if (value && std::regex_search(*value, match, std::regex(R"re("([A-Za-z0-9_]+\.png)")re"))) {
            return match[1].str();
        }
        return std::nullopt;
    }

    std::optional<std::pair<float, float>> marginsOf(const std::string& argument,
                                                     const fs::path& path) const {
        const std::regex numbers(
            R"(^(?:[^0-9(]*\()?\s*(-?[0-9.]+)f?\s*(?:,\s*(-?[0-9.]+)f?)?\s*\)?\}?\s*\)?$)");
        std::smatch match;
        std::string text = argument;
        // The argument itself is tried first, then the definition it names. Only one step is
        // followed: a constant defined by another constant gives no margins.
        if (!std::regex_search(text, match, numbers)) {
            const std::optional<std::string> value = definition(argument, path);
            if (!value) {
                return std::nullopt;
            }
            text = *value;
            if (!std::regex_search(text, match, numbers)) {
                return std::nullopt;
            }
        }
        const float x = std::stof(match[1].str());
        // A single number serves both directions: 12.0f means 12 across and 12 down, GxPoint(20,
        // 30) means 20 across and 30 down.
        return std::make_pair(x, match[2].matched ? std::stof(match[2].str()) : x);
    }

    // A reference, not a copy: the map has to outlive this object.
    const std::map<fs::path, std::string>& m_sources;
    std::vector<Use> m_uses;
};

TEST_F(SamplePackPicturesTest, EveryNineSlicePictureIsLargerThanItsMargins) {
    const std::map<fs::path, std::string> sources = gameSources();
    const NineSliceUses nineSlices(sources);
    for (const NineSliceUses::Use& use : nineSlices.uses()) {
        const std::optional<Size> size = m_pictures.sizeOf(use.picture);
        // Stops here if the picture is unknown or unreadable, since the size is used next.
        ASSERT_TRUE(size) << use.where << " stretches " << use.picture;
        // The margin is taken from both sides and something must remain between them: with a
        // margin of 12, a width of 24 fails and 25 passes.
        EXPECT_GT(size->width, 2.0f * use.x) << use.where << " stretches " << use.picture << " by " << use.x;
        EXPECT_GT(size->height, 2.0f * use.y) << use.where << " stretches " << use.picture << " by " << use.y;
    }
    // Most stretches are read; the rest have margins worked out at run time.
    EXPECT_GT(nineSlices.uses().size(), 60u);
}

}  // namespace

namespace {

// The words of a title: pixels far from the plate's own colour, spread over its width. A plain plate has
// none; a line of words covers a good share of the plate and a good part of its columns.
TEST_F(SamplePackPicturesTest, TitlePicturesCarryTheirWords) {
    for (const char* title : {"sheng_li_wen_zi.png", "jun_tuan_shen_ji_zi.png", "hao_you_lei_biao_zi.png",
                              "jing_cai_huo_dong_zi.png", "tan_suo_que_ren_zi.png",
                              "tan_suo_yi_ci_wen_zi.png", "general_name_110001.png"}) {
        SCOPED_TRACE(title);
        // A frame in a sheet won't do: pathOf needs a file, and the pixels are read from it.
        ASSERT_TRUE(m_pictures.isFile(title));
        gx::test::GxPngFile png;
        ASSERT_TRUE(gx::test::gxReadPng(m_pictures.pathOf(title).string(), &png));
        // Pixels lie row by row with four bytes each; in a picture 100 wide, x 3 and y 2 start at
        // byte (2 * 100 + 3) * 4 = 812.
        const auto pixel = [&png](int x, int y) {
            return &png.rgba[(static_cast<size_t>(y) * png.width + x) * 4];
        };
        // The plate's colour: the most common one inside its rule.
        const int inset = png.height / 6;
        std::map<uint32_t, int> counts;
        // The inset cuts the same strip off all four sides: a picture 60 high loses 10 pixels at
        // each edge.
        for (int y = inset; y < png.height - inset; ++y) {
            for (int x = inset; x < png.width - inset; ++x) {
                const uint8_t* p = pixel(x, y);
                // Packs red, green and blue into one number and leaves alpha out, so pixels
                // differing only in transparency count as one colour.
                ++counts[static_cast<uint32_t>(p[0]) << 16 | p[1] << 8 | p[2]];
            }
        }
        uint32_t plate = 0;
        int most = 0;
        for (const auto& [colour, count] : counts) {
            // On a tie the first colour stays, which is the smallest number, as the map is
            // ordered.
            if (count > most) {
                plate = colour;
                most = count;
            }
        }
        int inked = 0, inside = 0;
        std::set<int> columns;
        for (int y = inset; y < png.height - inset; ++y) {
            for (int x = inset; x < png.width - inset; ++x) {
                const uint8_t* p = pixel(x, y);
                const int distance = std::abs(p[0] - static_cast<int>(plate >> 16 & 255)) +
                                     std::abs(p[1] - static_cast<int>(plate >> 8 & 255)) +
                                     std::abs(p[2] - static_cast<int>(plate & 255));
                ++inside;
                // The distance adds the differences of three channels and can reach 765. A pixel
                // off by 50 in each gives exactly 150 and still counts as plate, so soft edges and
                // slight shading don't pass for words.
                if (distance > 150) {
                    ++inked;
                    columns.insert(x);
                }
            }
        }
        // Whole-number percentages: of 10000 pixels, more than 800 and fewer than 6000 must be
        // inked. A picture too small to have an inside fails too, as 0 is not greater than 0.
        EXPECT_GT(inked * 100, inside * 8) << inked << " of " << inside << " pixels inked";
        EXPECT_LT(inked * 100, inside * 60) << inked << " of " << inside << " pixels inked";
        // More than a quarter of the inner columns must hold ink, so a single blot can't stand in
        // for a line of words. With a width of 220 and an inset of 10, that is more than 50 of
        // 200.
        EXPECT_GT(static_cast<int>(columns.size()) * 4, png.width - 2 * inset) << "inked columns";
    }
}

}  // namespace
