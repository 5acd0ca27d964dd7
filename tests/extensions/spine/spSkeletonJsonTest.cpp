/*
 * Reads skeleton JSON into skeleton data and checks both what valid files give and how malformed
 * ones are refused. The first tests read one full file and go through its bones, slots,
 * attachments, skins, events and timelines. The later ones build small texts in place:
 * skeletonWith() starts from a valid skeleton and swaps in one part, and the helpers after it wrap
 * an attachment, an animation or a mesh for that purpose. A reader needs an atlas, since
 * attachments are tied to atlas regions while reading. On failure it returns null and keeps a
 * message that leads from the outer part of the file to the faulty one.
 */
#include "extensions/spine/spSkeletonJson.h"

#include <gtest/gtest.h>

#include <string>

#include "extensions/spine/spBoundingBoxAttachment.h"
#include "extensions/spine/spMeshAttachment.h"
#include "extensions/spine/spRegionAttachment.h"
#include "extensions/spine/spSkeletonData.h"
#include "extensions/spine/spSkinnedMeshAttachment.h"
#include "tests/extensions/spine/spTestHost.h"

namespace spine::test {
namespace {

class spSkeletonJsonTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_atlas = m_host.unitAtlas();
        ASSERT_NE(m_atlas, nullptr);
    }

    std::unique_ptr<spSkeletonData> readUnit() {
        spSkeletonJson json(*m_atlas);
        auto data = json.readSkeletonDataFile("unit.json");
        // Recorded without stopping, as a function that returns a value cannot use gtest's fatal
        // assertions. That is why each caller asserts on the result again.
        EXPECT_NE(data, nullptr) << json.getError();
        return data;
    }

    // The cast is unchecked, so T must be the class the file gives this key; the callers compare
    // the type right after.
    template <typename T>
    const T& attachment(const spSkeletonData& data, const char* slot, const char* key) {
        const spAttachment* found = data.defaultSkin->getAttachment(data.findSlotIndex(slot), key);
        EXPECT_NE(found, nullptr) << slot << "/" << key;
        return *static_cast<const T*>(found);
    }

    // Attachments point into the atlas. It is a member, so it outlives the data, which the tests
    // hold in local variables.
    spTestHost m_host;
    std::unique_ptr<spAtlas> m_atlas;
};

TEST_F(spSkeletonJsonTest, ReadsBonesInOrderWithTheirParentsAndDefaults) {
    const auto data = readUnit();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->version, "2.1.27");
    EXPECT_EQ(data->hash, "Zq3k9wPz1dV");
    EXPECT_FLOAT_EQ(data->width, 182.5f);
    ASSERT_EQ(data->bones.size(), 5u);

    const spBoneData& root = data->bones[0];
    EXPECT_EQ(root.name, "root");
    EXPECT_EQ(root.parent, nullptr);
    EXPECT_EQ(root.x, 0);
    EXPECT_EQ(root.scaleX, 1);
    EXPECT_TRUE(root.inheritScale);
    EXPECT_TRUE(root.inheritRotation);
    EXPECT_FALSE(root.flipX);

    const spBoneData* arm = data->findBone("arm");
    ASSERT_NE(arm, nullptr);
    EXPECT_EQ(arm->index, 2);
    // A parent is a pointer to another bone of the same data, and stands earlier in the list than
    // its children; a file that names a later bone is refused.
    EXPECT_EQ(arm->parent, data->findBone("hip"));
    EXPECT_EQ(arm->length, 42);
    EXPECT_EQ(arm->x, 10);
    EXPECT_EQ(arm->y, 30);
    EXPECT_EQ(arm->rotation, 90);
    EXPECT_FALSE(data->findBone("action")->inheritScale);
    EXPECT_FALSE(data->findBone("shouji")->inheritRotation);
    EXPECT_EQ(data->findBone("shouji")->scaleX, 2);
    EXPECT_EQ(data->findBone("nobody"), nullptr);
    // Lookups by index answer -1 where those by pointer answer null.
    EXPECT_EQ(data->findBoneIndex("nobody"), -1);
}

TEST_F(spSkeletonJsonTest, ReadsSlotsWithTheirBoneTintSetupAttachmentAndBlending) {
    const auto data = readUnit();
    ASSERT_NE(data, nullptr);
    ASSERT_EQ(data->slots.size(), 5u);

    const spSlotData& body = data->slots[0];
    EXPECT_EQ(body.bone, data->findBone("hip"));
    EXPECT_EQ(body.attachmentName, "torso");
    EXPECT_EQ(body.color.r, 1);
    EXPECT_EQ(body.color.a, 1);
    EXPECT_FALSE(body.additive);

    const spSlotData* glow = data->findSlot("glow");
    ASSERT_NE(glow, nullptr);
    EXPECT_EQ(glow->index, 3);
    EXPECT_TRUE(glow->additive);
    // The colour is read as pairs of hexadecimal digits, here ff, cc, 80 and b0, each divided by
    // 255, with alpha last.
    EXPECT_FLOAT_EQ(glow->color.r, 1);
    EXPECT_FLOAT_EQ(glow->color.g, 0xcc / 255.f);
    EXPECT_FLOAT_EQ(glow->color.b, 0x80 / 255.f);
    EXPECT_FLOAT_EQ(glow->color.a, 0xb0 / 255.f);
    // An empty name, not a null, stands for a slot without a setup attachment.
    EXPECT_EQ(data->findSlot("hitbox")->attachmentName, "");
}

TEST_F(spSkeletonJsonTest, ARegionTakesItsAtlasRegionAndPlacesItsTrimmedCorners) {
    const auto data = readUnit();
    ASSERT_NE(data, nullptr);
    const auto& torso = attachment<spRegionAttachment>(*data, "body", "torso");
    EXPECT_EQ(torso.type, spAttachmentType::Region);
    EXPECT_EQ(torso.name, "unit/torso");
    EXPECT_EQ(torso.path, "unit/torso") << "the path defaults to the name";
    EXPECT_EQ(torso.region, m_atlas->findRegion("unit/torso"));
    // 64 x 96 centred on (2, 5), less the stripped edges: 1 left, 4 bottom, and 3 right, 2 top.
    const float corners[8] = {-29, -39, -29, 51, 31, 51, 31, -39};
    for (int i = 0; i < 8; ++i) {
        EXPECT_FLOAT_EQ(torso.offset[i], corners[i]) << i;
    }
    // The same order of corners as above. Here v grows downwards on the page, so the lower left
    // corner goes with the larger v, 92 / 128.
    const float uvs[8] = {2 / 256.f,  92 / 128.f, 2 / 256.f,  2 / 128.f,
                          62 / 256.f, 2 / 128.f,  62 / 256.f, 92 / 128.f};
    for (int i = 0; i < 8; ++i) {
        EXPECT_FLOAT_EQ(torso.uvs[i], uvs[i]) << i;
    }
}

TEST_F(spSkeletonJsonTest, MeshesKeepTheirTrianglesAndMapTheirUVsIntoTheRegion) {
    const auto data = readUnit();
    ASSERT_NE(data, nullptr);

    const auto& flag = attachment<spMeshAttachment>(*data, "flag", "flag");
    EXPECT_EQ(flag.type, spAttachmentType::Mesh);
    EXPECT_EQ(flag.getVertexCount(), 4);
    EXPECT_EQ(flag.getWorldVerticesLength(), 8);
    EXPECT_EQ(flag.getDeformLength(), 8);
    EXPECT_EQ(flag.triangles, (std::vector<uint16_t>{0, 1, 2, 2, 3, 0}));
    EXPECT_EQ(flag.hullLength, 4);
    EXPECT_FLOAT_EQ(flag.color.g, 0);
    EXPECT_FLOAT_EQ(flag.color.a, 0x80 / 255.f);
    EXPECT_EQ(flag.vertices, (std::vector<float>{-20, -30, -20, 30, 20, 30, 20, -30}));
    // Upright region (128, 0) 64 x 64 of a 256 x 128 page.
    EXPECT_EQ(flag.uvs, (std::vector<float>{0.5f, 0.5f, 0.5f, 0, 0.75f, 0, 0.75f, 0.5f}));

    const auto& cape = attachment<spSkinnedMeshAttachment>(*data, "cape", "cape");
    EXPECT_EQ(cape.type, spAttachmentType::SkinnedMesh);
    EXPECT_EQ(cape.getVertexCount(), 4);
    // For each vertex a count and then that many bone indices: one bone (1), two (1 and 2), one
    // (2), two (0 and 1). That is six influences over four vertices.
    EXPECT_EQ(cape.bones, (std::vector<int>{1, 1, 2, 1, 2, 1, 2, 2, 0, 1}));
    // One x, y and weight for each influence, in the order of the bones above. The x and y are
    // relative to that bone, so a vertex with two bones appears twice, and the weights of a vertex
    // add up to 1: 0.25 and 0.75 for the last.
    EXPECT_EQ(cape.weights, (std::vector<float>{-20, -30, 1, -20, 30, 0.5f, 30, 20, 0.5f, 0, 0, 1, 20, -30,
                                                0.25f, 20, -30, 0.75f}));
    EXPECT_EQ(cape.getDeformLength(), 12) << "x, y per influence";
    // Rotated region: the picture's top-left corner (s, t) = (0, 0) lies at the page's (u, v2).
    const float u = 64 / 256.f, v = 2 / 128.f, u2 = 124 / 256.f, v2 = 42 / 128.f;
    // The picture lies on its side: going right in it lowers v from v2 to v, and going down raises
    // u from u to u2. The second vertex is the picture's top left corner, so it gets (u, v2).
    EXPECT_EQ(cape.uvs, (std::vector<float>{u2, v2, u, v2, u, v, u2, v}));

    const auto& box = attachment<spBoundingBoxAttachment>(*data, "hitbox", "box");
    EXPECT_EQ(box.type, spAttachmentType::BoundingBox);
    EXPECT_EQ(box.vertices, (std::vector<float>{-30, 0, 30, 0, 30, 120, -30, 120}));
}

TEST_F(spSkeletonJsonTest, SkinsKeepTheirOwnAttachmentsAndTheDefaultSkinIsKnown) {
    const auto data = readUnit();
    ASSERT_NE(data, nullptr);
    ASSERT_EQ(data->skins.size(), 2u);
    EXPECT_EQ(data->defaultSkin, data->findSkin("default"));
    const spSkin* gold = data->findSkin("gold");
    ASSERT_NE(gold, nullptr);
    const auto* torso = static_cast<const spRegionAttachment*>(gold->getAttachment(0, "torso"));
    ASSERT_NE(torso, nullptr);
    // Both skins use the same key on the same slot, yet each holds an attachment of its own, so
    // the tint of one does not reach the other.
    EXPECT_NE(torso, data->defaultSkin->getAttachment(0, "torso"));
    EXPECT_FLOAT_EQ(torso->color.g, 0xd7 / 255.f);
    EXPECT_EQ(torso->color.a, 1) << "six digits mean opaque";
    EXPECT_EQ(gold->getAttachment(1, "torso"), nullptr);
    // A slot index past the five slots has to answer null instead of reading beyond the skin's
    // list.
    EXPECT_EQ(gold->getAttachment(99, "torso"), nullptr);
}

TEST_F(spSkeletonJsonTest, EventsKeepTheirDefaults) {
    const auto data = readUnit();
    ASSERT_NE(data, nullptr);
    ASSERT_EQ(data->events.size(), 3u);
    EXPECT_EQ(data->findEvent("gongji")->intValue, 1);
    // An event without text is kept apart from one whose text is empty, which is why the value is
    // optional.
    EXPECT_FALSE(data->findEvent("gongji")->stringValue.has_value());
    EXPECT_EQ(data->findEvent("shouji")->stringValue, "light");
    EXPECT_EQ(data->findEvent("jiatexiao")->floatValue, 0);
}

TEST_F(spSkeletonJsonTest, AnimationsKeepEveryTimelineAsDataWithTheirLatestKeyAsDuration) {
    const auto data = readUnit();
    ASSERT_NE(data, nullptr);
    ASSERT_EQ(data->animations.size(), 2u);
    // The latest key of any timeline sets the length. In the attack below that is the event at 1,
    // so dropping the events would shorten the animation.
    EXPECT_FLOAT_EQ(data->findAnimation("daiji")->duration, 1.5f);
    const spAnimation* attack = data->findAnimation("gongji_1");
    ASSERT_NE(attack, nullptr);
    EXPECT_FLOAT_EQ(attack->duration, 1.0f) << "the last event key";
    EXPECT_EQ(data->findAnimation("nothing"), nullptr);

    std::vector<spTimelineType> types;
    for (const auto& timeline : attack->timelines) {
        types.push_back(timeline->getType());
    }
    // Slot timelines first, deformations after them.
    const std::vector<spTimelineType> expected = {
        spTimelineType::Attachment, spTimelineType::Color,     spTimelineType::Rotate,
        spTimelineType::Translate,  spTimelineType::Scale,     spTimelineType::FlipX,
        spTimelineType::Ffd,        spTimelineType::DrawOrder, spTimelineType::Event,
    };
    // Fatal, because the unchecked casts below take each timeline's class from its place in this
    // list. A new kind of timeline in the file shifts the numbers they use.
    ASSERT_EQ(types, expected);
    const auto& timelines = attack->timelines;

    const auto& attachments = static_cast<const spAttachmentTimeline&>(*timelines[0]);
    EXPECT_EQ(attachments.slotIndex, 3);
    EXPECT_EQ(attachments.times, (std::vector<float>{0, 0.5f}));
    ASSERT_EQ(attachments.attachmentNames.size(), 2u);
    EXPECT_EQ(attachments.attachmentNames[0], "spark2");
    EXPECT_FALSE(attachments.attachmentNames[1].has_value()) << "null shows nothing";

    const auto& colors = static_cast<const spColorTimeline&>(*timelines[1]);
    ASSERT_EQ(colors.colors.size(), 2u);
    EXPECT_FLOAT_EQ(colors.colors[1].g, 0);
    EXPECT_FLOAT_EQ(colors.colors[1].a, 0x80 / 255.f);
    // A curve belongs to the key it starts from and shapes the stretch up to the next key.
    EXPECT_TRUE(colors.curves[0].isStepped());

    const auto& rotate = static_cast<const spRotateTimeline&>(*timelines[2]);
    EXPECT_EQ(rotate.boneIndex, 2);
    EXPECT_EQ(rotate.angles, (std::vector<float>{0, -45, 0}));
    EXPECT_FLOAT_EQ(rotate.curves[0].getPercent(0.5f), 0.5f) << "a symmetric ease passes its middle";
    EXPECT_LT(rotate.curves[0].getPercent(0.2f), 0.2f) << "and starts slow";
    EXPECT_FLOAT_EQ(rotate.curves[1].getPercent(0.2f), 0.2f) << "no curve is linear";

    const auto& translate = static_cast<const spTranslateTimeline&>(*timelines[3]);
    EXPECT_EQ(translate.xs, std::vector<float>{5});
    EXPECT_EQ(translate.ys, std::vector<float>{0});
    const auto& scale = static_cast<const spScaleTimeline&>(*timelines[4]);
    // A factor of 1 leaves the setup scale as it is, since scale timelines multiply it.
    EXPECT_EQ(scale.xs, std::vector<float>{1}) << "scale keys default to 1";
    EXPECT_EQ(scale.ys, std::vector<float>{2});
    const auto& flip = static_cast<const spFlipTimeline&>(*timelines[5]);
    EXPECT_EQ(flip.flips, std::vector<bool>{true});

    const auto& ffd = static_cast<const spFfdTimeline&>(*timelines[6]);
    EXPECT_EQ(ffd.slotIndex, 1);
    // The timeline is bound to this very attachment, found through skin, slot and key, and not
    // just to the slot.
    EXPECT_EQ(ffd.attachment, data->defaultSkin->getAttachment(1, "cape"));
    ASSERT_EQ(ffd.keys.size(), 3u);
    // Twelve values: x and y for each of the cape's six influences. The second key moves the
    // influences 1 and 2, which both belong to the second vertex, by (4, 1) and (6, 2). getOffset
    // reads as 0 wherever a key moves nothing.
    const float second[12] = {0, 0, 4, 1, 6, 2, 0, 0, 0, 0, 0, 0};
    for (size_t i = 0; i < 12; ++i) {
        EXPECT_EQ(ffd.getOffset(0, i), 0) << i;
        EXPECT_EQ(ffd.getOffset(1, i), second[i]) << i;
    }

    const auto& drawOrder = static_cast<const spDrawOrderTimeline&>(*timelines[7]);
    ASSERT_EQ(drawOrder.drawOrders.size(), 2u);
    // Each place holds the index of the slot drawn there: slot 3 has moved to the front, and the
    // others keep their order behind it.
    EXPECT_EQ(drawOrder.drawOrders[0], (std::vector<int>{3, 0, 1, 2, 4}));
    EXPECT_TRUE(drawOrder.drawOrders[1].empty()) << "a key without offsets restores the setup order";

    const auto& events = static_cast<const spEventTimeline&>(*timelines[8]);
    ASSERT_EQ(events.events.size(), 3u);
    EXPECT_EQ(events.events[0].data, data->findEvent("gongji"));
    EXPECT_EQ(events.events[0].intValue, 1) << "the event's default";
    EXPECT_EQ(events.events[0].getString(), nullptr);
    EXPECT_FLOAT_EQ(events.events[1].time, 0.7f);
    // Values given in the key win over the event's defaults: the text here is "heavy", where the
    // event itself declares "light".
    EXPECT_EQ(events.events[1].intValue, 7);
    EXPECT_FLOAT_EQ(events.events[1].floatValue, 0.5f);
    EXPECT_STREQ(events.events[1].getString(), "heavy");
}

// offsets is the JSON of one key; order lists the slot index expected at each place.
struct DrawOrderCase {
    const char* offsets;
    std::vector<int> order;
};

TEST_F(spSkeletonJsonTest, DrawOrderKeysBecomeWholeOrders) {
    // A listed slot moves from its setup place by its offset, and the rest fill the free places in
    // setup order. In the third case cape goes from 1 to 3 and glow from 2 to 0, so body and
    // hitbox take 1 and 2, which gives 2, 0, 3, 1. An empty list still yields a written-out order,
    // unlike a key that has no offsets at all.
    const DrawOrderCase cases[] = {
        {R"([{"slot": "glow", "offset": -2}])", {2, 0, 1, 3}},
        {R"([{"slot": "body", "offset": 3}])", {1, 2, 3, 0}},
        {R"([{"slot": "cape", "offset": 2}, {"slot": "glow", "offset": -2}])", {2, 0, 3, 1}},
        {R"([])", {0, 1, 2, 3}},
    };
    for (const DrawOrderCase& c : cases) {
        SCOPED_TRACE(c.offsets);
        const std::string json = std::string(R"({"bones": [{"name": "root"}],
            "slots": [{"name": "body", "bone": "root"}, {"name": "cape", "bone": "root"},
                      {"name": "glow", "bone": "root"}, {"name": "hitbox", "bone": "root"}],
            "animations": {"a": {"drawOrder": [{"time": 0, "offsets": )") +
                                 c.offsets + "}]}}}";
        spSkeletonJson reader(*m_atlas);
        const auto data = reader.readSkeletonData(json);
        ASSERT_NE(data, nullptr) << reader.getError();
        const auto& timeline = static_cast<const spDrawOrderTimeline&>(*data->animations[0].timelines[0]);
        EXPECT_EQ(timeline.drawOrders[0], c.order);
    }
}

TEST_F(spSkeletonJsonTest, OlderAndNewerSpellingsAreAccepted) {
    spSkeletonJson reader(*m_atlas);
    // The lower-case "draworder" and the "blend" word must be taken as well; "normal" has to leave
    // the slot not additive.
    const auto data = reader.readSkeletonData(R"({"bones": [{"name": "root"}],
        "slots": [{"name": "a", "bone": "root", "blend": "additive"}, {"name": "b", "bone": "root", "blend": "normal"}],
        "animations": {"x": {"draworder": [{"time": 0.5}]}}})");
    ASSERT_NE(data, nullptr) << reader.getError();
    EXPECT_TRUE(data->slots[0].additive);
    EXPECT_FALSE(data->slots[1].additive);
    // A key without offsets still counts towards the length.
    EXPECT_FLOAT_EQ(data->animations[0].duration, 0.5f);
}

TEST_F(spSkeletonJsonTest, AFileThatCannotBeReadNamesItself) {
    spSkeletonJson reader(*m_atlas);
    EXPECT_EQ(reader.readSkeletonDataFile("Skeleton/missing.json"), nullptr);
    EXPECT_NE(reader.getError().find("Skeleton/missing.json"), std::string::npos) << reader.getError();
    m_host.putFile("broken.json", R"({"bones": [{"name": 3}]})");
    EXPECT_EQ(reader.readSkeletonDataFile("broken.json"), nullptr);
    // The whole message is compared here: file, then the path to the faulty part, then the reason.
    EXPECT_EQ(reader.getError(), "broken.json: bones[0]: \"name\" must be a string");
    // The same reader is used again after two failures. A successful read must clear the old
    // message, or callers would see an error beside good data.
    EXPECT_NE(reader.readSkeletonDataFile("unit.json"), nullptr);
    EXPECT_EQ(reader.getError(), "");
}

// A valid skeleton with a region, a mesh and a skinned mesh over the fixture atlas; each case replaces
// one marked part.
std::string skeletonWith(const std::string& part, const std::string& text) {
    // The skinned vertices are a flat stream: a bone count, then bone, x, y and weight for each
    // bone. Vertex 0 is "1, 0, 0, 0, 1", and vertex 2 has two bones with 0.5 each. That makes four
    // influences, hence the limit of 8 deformation values in one of the refused cases. $ATTACHMENT
    // stands among the attachments of the slot "flag".
    std::string json = R"({
        "bones": [{"name": "root"}, {"name": "hip", "parent": "root"}],
        "slots": [{"name": "body", "bone": "hip", "attachment": "torso"}, {"name": "flag", "bone": "hip"}],
        "skins": {"default": {
            "body": {"torso": {"name": "unit/torso", "width": 64, "height": 96}},
            "flag": {"mesh": {"type": "mesh", "path": "unit/flag", "uvs": [0, 0, 1, 0, 1, 1],
                              "triangles": [0, 1, 2], "vertices": [0, 0, 1, 0, 1, 1]},
                     "skinned": {"type": "skinnedmesh", "path": "unit/flag", "uvs": [0, 0, 1, 0, 1, 1],
                                 "triangles": [0, 1, 2],
                                 "vertices": [1, 0, 0, 0, 1, 1, 1, 1, 0, 1, 2, 0, 1, 1, 0.5, 1, 1, 1, 0.5]}
                     $ATTACHMENT}}},
        "events": {"gongji": {}},
        "animations": {"a": {$ANIMATION}}
        $SECTION
    })";
    // Every marker has to go, since one left behind would not be JSON. The chosen one takes the
    // text and the others become empty, so a part matching none of them gives the plain valid
    // skeleton. Text for $ATTACHMENT or $SECTION must bring its own leading comma, as it follows
    // another entry; text for $ANIMATION must not.
    for (const char* marker : {"$ATTACHMENT", "$ANIMATION", "$SECTION"}) {
        json.replace(json.find(marker), std::string(marker).size(), part == marker ? text : "");
    }
    return json;
}

// The json is an owned string because most cases build it while the table is made; error is a
// piece of the expected message.
struct Malformed {
    const char* name;
    std::string json;
    const char* error;
};

// body is one complete JSON value. It goes under the key "bad", which then appears in the path of
// the error message.
std::string withAttachment(const std::string& body) {
    return skeletonWith("$ATTACHMENT", ", \"bad\": " + body);
}
// body is the inside of the animation "a", without its braces, so it can hold several kinds of
// timeline side by side.
std::string animation(const std::string& body) {
    return skeletonWith("$ANIMATION", body);
}
// The three lists are JSON arrays as text. extra follows the vertices directly and so must start
// with a comma, as in ", \"hull\": 2".
std::string mesh(const std::string& uvs, const std::string& triangles, const std::string& vertices,
                 const std::string& extra = "") {
    return withAttachment(R"({"type": "mesh", "path": "unit/flag", "uvs": )" + uvs + R"(, "triangles": )" +
                          triangles + R"(, "vertices": )" + vertices + extra + "}");
}
// The UVs fix the mesh at three vertices, so the stream must describe exactly three. Ten numbers
// with one bone per vertex hold only two, and a sixteenth number after three such vertices is left
// over. A last vertex that claims two bones needs eight numbers after its count. A count of
// 1000000000 needs four times as many, more than a 32-bit int holds, and must still be reported as
// running past the end.
std::string skinned(const std::string& vertices) {
    return withAttachment(R"({"type": "skinnedmesh", "path": "unit/flag", "uvs": [0, 0, 1, 0, 1, 1],
                          "triangles": [0, 1, 2], "vertices": )" +
                          vertices + "}");
}
// A JSON array of count zeros. The first is written outside the loop, so even a count of 0 gives
// one element; the callers ask for far more.
std::string numbers(int count) {
    std::string list = "[0";
    for (int i = 1; i < count; ++i) {
        list += ", 0";
    }
    return list + "]";
}

// Guards the table below: if the base skeleton were itself refused, the cases built on it could
// fail for a reason other than their own.
TEST_F(spSkeletonJsonTest, TheCaseBuilderMakesAValidSkeleton) {
    spSkeletonJson reader(*m_atlas);
    EXPECT_NE(reader.readSkeletonData(skeletonWith("", "")), nullptr) << reader.getError();
    // 1000 values are 500 x, y pairs, the largest mesh accepted; the next test refuses 1002.
    EXPECT_NE(reader.readSkeletonData(mesh(numbers(1000), "[0, 1, 2]", numbers(1000))), nullptr)
        << "500 vertices fill the scratch buffer exactly: " << reader.getError();
}

// Each case must give null together with the right message, so a file refused for some other
// reason counts as a failure.
TEST_F(spSkeletonJsonTest, MalformedFilesAreRefusedWithAReason) {
    // Used to show that text after a complete object is refused rather than ignored.
    const std::string valid = skeletonWith("", "");
    // Some limits in numbers: 1e400 fits no double and fails as JSON, while 1e39 parses but fits
    // no float. The 100000 nested brackets are valid JSON, so they are refused for holding no
    // object. 3003 indices make 1001 triangles. The mesh has six values, so a deformation starting
    // at 4 has room for 2. With two slots, moving "flag" by 1 from place 1 leaves the order, while
    // moving "body" by 1 and "flag" by 0 puts both at place 1.
    const Malformed cases[] = {
        {"not JSON", "{\"bones\": [", "not JSON"},
        {"trailing garbage", valid + "x", "not JSON"},
        {"invalid UTF-8", "{\"bones\": [{\"name\": \"\xC3\x28\"}]}", "not JSON"},
        {"number beyond double", R"({"bones": [{"name": "root", "x": 1e400}]})", "not JSON"},
        {"deep nesting", std::string(100000, '[') + std::string(100000, ']'), "holds no JSON object"},
        {"no object", "[]", "holds no JSON object"},
        {"no bones", R"({"slots": []})", "missing \"bones\""},
        {"bones not an array", R"({"bones": {}})", "\"bones\" must be an array"},
        {"bone without name", R"({"bones": [{}]})", "bones[0]: missing \"name\""},
        {"bone name not text", R"({"bones": [{"name": 1}]})", "\"name\" must be a string"},
        {"later parent", R"({"bones": [{"name": "a", "parent": "b"}, {"name": "b"}]})",
         "not an earlier bone"},
        {"own parent", R"({"bones": [{"name": "a", "parent": "a"}]})", "not an earlier bone"},
        {"two bones of a name", R"({"bones": [{"name": "a"}, {"name": "a"}]})", "a second bone named \"a\""},
        {"number as text", R"({"bones": [{"name": "a", "x": "12"}]})", "\"x\" must hold numbers"},
        {"number beyond float", R"({"bones": [{"name": "a", "x": 1e39}]})",
         "\"x\" holds a number out of range"},
        {"flag as number", R"({"bones": [{"name": "a", "flipX": 1}]})", "\"flipX\" must be true or false"},
        {"slot on no bone", R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "b"}]})",
         "no bone named \"b\""},
        {"two slots of a name",
         R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "a"}, {"name": "s", "bone": "a"}]})",
         "a second slot named"},
        {"short colour",
         R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "a", "color": "ff00"}]})",
         "\"color\" must be 6 or 8 hexadecimal digits"},
        {"colour not hex",
         R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "a", "color": "ffgg00"}]})",
         "hexadecimal"},
        {"unknown blend",
         R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "a", "blend": "screen"}]})",
         "blend mode \"screen\" is not supported"},
        {"setup attachment in no skin",
         R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "a", "attachment": "x"}]})",
         "attachment \"x\" is in no skin"},
        {"skins as an array", R"({"bones": [], "skins": []})", "skins: must be an object of skins"},
        {"skin of no slot", R"({"bones": [], "skins": {"default": {"nope": {}}}})", "no slot named \"nope\""},
        {"ik", skeletonWith("$SECTION", R"(, "ik": [])"), "inverse kinematics"},
        {"unknown section", skeletonWith("$SECTION", R"(, "transform": [])"),
         "unknown section \"transform\""},
        {"attachment key twice", skeletonWith("$ATTACHMENT", R"(, "mesh": {})"), "\"mesh\" appears twice"},
        {"unknown attachment type", withAttachment(R"({"type": "weightedmesh"})"),
         "attachment type \"weightedmesh\" is not supported"},
        {"region not in the atlas", withAttachment(R"({"path": "unit/nothing"})"),
         "skins: \"default\": \"flag\": \"bad\": region \"unit/nothing\" is not in the atlas"},
        {"mesh above 500 vertices", mesh(numbers(1002), "[]", numbers(1002)),
         "\"uvs\" holds more than 1000 values"},
        {"odd uvs", mesh("[0, 0, 1]", "[]", "[0, 0, 1]"), "\"uvs\" must hold x, y pairs"},
        {"vertices unlike uvs", mesh("[0, 0, 1, 1]", "[]", "[0, 0]"), "\"vertices\" and \"uvs\" differ"},
        {"vertices longer than uvs", mesh("[0, 0]", "[]", "[0, 0, 1, 1]"),
         "\"vertices\" holds more than 2 values"},
        {"triangle index out of range", mesh("[0, 0, 1, 0, 1, 1]", "[0, 1, 3]", "[0, 0, 1, 0, 1, 1]"),
         "\"triangles\" holds a number out of range"},
        {"negative triangle index", mesh("[0, 0, 1, 0, 1, 1]", "[0, -1, 2]", "[0, 0, 1, 0, 1, 1]"),
         "out of range"},
        {"fractional triangle index", mesh("[0, 0, 1, 0, 1, 1]", "[0, 1.5, 2]", "[0, 0, 1, 0, 1, 1]"),
         "\"triangles\" holds a fraction"},
        {"partial triangle", mesh("[0, 0, 1, 0, 1, 1]", "[0, 1]", "[0, 0, 1, 0, 1, 1]"), "whole triangles"},
        {"triangles of no vertices", mesh("[]", "[0, 0, 0]", "[]"), "out of range"},
        {"too many triangles", mesh("[0, 0, 1, 0, 1, 1]", numbers(3003), "[0, 0, 1, 0, 1, 1]"),
         "at most 1000"},
        {"hull beyond the vertices", mesh("[0, 0]", "[]", "[0, 0]", R"(, "hull": 2)"), "\"hull\""},
        {"skinned bone out of range", skinned("[1, 2, 0, 0, 1, 1, 0, 0, 0, 1, 1, 0, 0, 0, 1]"),
         "\"vertices\" holds a number out of range"},
        {"skinned vertex without bones", skinned("[0, 1, 0, 0, 0, 1, 1, 0, 0, 0, 1]"), "out of range"},
        {"skinned stream too short", skinned("[1, 0, 0, 0, 1, 1, 0, 0, 0, 1]"), "ends before vertex 2"},
        {"skinned bones past the end", skinned("[1, 0, 0, 0, 1, 1, 0, 0, 0, 1, 2, 0, 0, 0, 1]"),
         "the bones of vertex 2 run past the end"},
        {"skinned huge count", skinned("[1000000000, 0, 0, 0, 1]"), "the bones of vertex 0 run past the end"},
        {"skinned stream left over", skinned("[1, 0, 0, 0, 1, 1, 0, 0, 0, 1, 1, 0, 0, 0, 1, 7]"),
         "holds more than the 3 vertices"},
        {"skinned weight as text", skinned(R"([1, 0, 0, 0, "1", 1, 0, 0, 0, 1, 1, 0, 0, 0, 1])"),
         "must hold numbers"},
        {"odd bounding box", withAttachment(R"({"type": "boundingbox", "vertices": [0, 0, 1]})"),
         "x, y pairs"},
        {"unknown timelines", animation(R"("deform": {})"), "unknown timelines \"deform\""},
        {"ik timelines", animation(R"("ik": {})"), "inverse kinematics"},
        {"both draw order spellings", animation(R"("drawOrder": [], "draworder": [])"), "both"},
        {"unknown bone timeline", animation(R"("bones": {"hip": {"shear": []}})"), "unknown bone timeline"},
        {"timeline of no bone", animation(R"("bones": {"leg": {"rotate": []}})"), "no bone named \"leg\""},
        {"keys not an array", animation(R"("bones": {"hip": {"rotate": {}}})"), "\"keys\" must be an array"},
        {"key without time", animation(R"("bones": {"hip": {"rotate": [{"angle": 1}]}})"),
         "animations: \"a\": bones: \"hip\": \"rotate\": key 0: missing \"time\""},
        {"negative time", animation(R"("bones": {"hip": {"rotate": [{"time": -1}]}})"), "negative time"},
        {"time going back", animation(R"("bones": {"hip": {"rotate": [{"time": 1}, {"time": 0.5}]}})"),
         "key 1: keys must not go back in time"},
        {"curve of three numbers",
         animation(R"("bones": {"hip": {"rotate": [{"time": 0, "curve": [0, 0, 1]}]}})"),
         "\"curve\" must be \"stepped\" or 4 numbers"},
        {"unknown curve", animation(R"("bones": {"hip": {"rotate": [{"time": 0, "curve": "smooth"}]}})"),
         "\"curve\" must be"},
        {"unknown slot timeline", animation(R"("slots": {"body": {"blink": []}})"), "unknown slot timeline"},
        {"colour key without colour", animation(R"("slots": {"body": {"color": [{"time": 0}]}})"),
         "missing \"color\""},
        {"attachment key of no attachment",
         animation(R"("slots": {"body": {"attachment": [{"time": 0, "name": "mesh"}]}})"),
         "attachment \"mesh\" is in no skin of the slot"},
        {"event not declared", animation(R"("events": [{"time": 0, "name": "boom"}])"),
         "event \"boom\" is not among"},
        {"deformation of no skin", animation(R"("ffd": {"gold": {}})"), "no such skin"},
        {"deformation of no attachment", animation(R"("ffd": {"default": {"flag": {"cloth": []}}})"),
         "no such attachment"},
        {"deformation of a region", animation(R"("ffd": {"default": {"body": {"torso": []}}})"),
         "only meshes deform"},
        {"deformation past the mesh",
         animation(
             R"("ffd": {"default": {"flag": {"mesh": [{"time": 0, "offset": 4, "vertices": [1, 2, 3]}]}}})"),
         "\"vertices\" holds more than 2 values"},
        {"deformation past the skinned mesh",
         animation(
             R"("ffd": {"default": {"flag": {"skinned": [{"time": 0, "vertices": [0, 0, 0, 0, 0, 0, 0, 0, 0]}]}}})"),
         "\"vertices\" holds more than 8 values"},
        {"deformation offset beyond",
         animation(R"("ffd": {"default": {"flag": {"mesh": [{"time": 0, "offset": 7, "vertices": []}]}}})"),
         "\"offset\""},
        {"draw order past the end",
         animation(R"("drawOrder": [{"time": 0, "offsets": [{"slot": "flag", "offset": 1}]}])"),
         "moves outside the draw order"},
        {"draw order before the start",
         animation(R"("drawOrder": [{"time": 0, "offsets": [{"slot": "body", "offset": -1}]}])"),
         "moves outside the draw order"},
        {"draw order collision",
         animation(
             R"("drawOrder": [{"time": 0, "offsets": [{"slot": "body", "offset": 1}, {"slot": "flag", "offset": 0}]}])"),
         "two slots move to one place"},
        {"draw order unsorted",
         animation(
             R"("drawOrder": [{"time": 0, "offsets": [{"slot": "flag", "offset": -1}, {"slot": "body", "offset": 1}]}])"),
         "in setup order"},
        {"draw order of no slot",
         animation(R"("drawOrder": [{"time": 0, "offsets": [{"slot": "cape", "offset": 0}]}])"),
         "no slot named"},
        {"draw order offset missing",
         animation(R"("drawOrder": [{"time": 0, "offsets": [{"slot": "flag"}]}])"), "missing \"offset\""},
        {"animation twice", skeletonWith("$SECTION", R"(, "animations": {})"),
         "\"animations\" appears twice"},
    };
    for (const Malformed& c : cases) {
        SCOPED_TRACE(c.name);
        // A new reader for each case, so the message cannot be left over from the one before.
        spSkeletonJson reader(*m_atlas);
        EXPECT_EQ(reader.readSkeletonData(c.json), nullptr);
        // Most cases look for the reason alone; a few include the path as well, to fix how it is
        // put together.
        EXPECT_NE(reader.getError().find(c.error), std::string::npos) << reader.getError();
    }
}

TEST_F(spSkeletonJsonTest, DrawOrdersCannotGrowPastTheirBound) {
    // 2000 slots and 3000 keys of a few bytes each would be six million entries.
    std::string json = R"({"bones": [{"name": "root"}], "slots": [)";
    for (int i = 0; i < 2000; ++i) {
        // Slots s0 to s1999 all hang on one bone. The comma goes before every entry but the first,
        // as JSON allows none at the end.
        json += (i ? "," : "") + std::string(R"({"name": "s)") + std::to_string(i) + R"(", "bone": "root"})";
    }
    json += R"(], "animations": {"a": {"drawOrder": [)";
    for (int i = 0; i < 3000; ++i) {
        // The offsets are empty but present, so each key stands for a full order of 2000 entries;
        // without them a key would be stored as an empty order and cost nothing. The times may all
        // be 0, because keys must not go back but may repeat.
        json += (i ? "," : "") + std::string(R"({"time": 0, "offsets": []})");
    }
    json += "]}}}";
    spSkeletonJson reader(*m_atlas);
    EXPECT_EQ(reader.readSkeletonData(json), nullptr);
    // The message shows that the bound itself refused the file and not some fault in the generated
    // text.
    EXPECT_NE(reader.getError().find("draw orders hold more than"), std::string::npos) << reader.getError();
}

}  // namespace
}  // namespace spine::test
