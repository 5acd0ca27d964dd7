/*
 * Turns the JSON text of a skeleton file into spSkeletonData, or into a message naming the place
 * of the first error. Sections are read in a fixed order, whatever their order in the file,
 * because later ones use the name tables that earlier ones fill: slots look up bones, skins look
 * up slots, and animations look up all of these and events. An error travels as a ReadError up to
 * spSkeletonJson::read, which drops the partial data and returns null. Atlas regions are resolved
 * while attachments are read, so a region not in the atlas fails the whole file.
 */
#include "extensions/spine/spSkeletonJson.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/base/GxLog.h"
#include "engine/base/GxString.h"
#include "extensions/spine/spAtlas.h"
#include "extensions/spine/spBoundingBoxAttachment.h"
#include "extensions/spine/spHooks.h"
#include "extensions/spine/spMeshAttachment.h"
#include "extensions/spine/spRegionAttachment.h"
#include "extensions/spine/spSkeletonData.h"
#include "extensions/spine/spSkinnedMeshAttachment.h"

namespace spine {
namespace {

using rapidjson::SizeType;
using rapidjson::Value;

// A triangulation of n vertices has fewer than 2n triangles; more indices than that are no real mesh.
constexpr SizeType kMaxTriangleIndices = 3 * 2 * kSpMaxAttachmentVertices;
// Draw-order keys each hold a whole order: past this many entries in all (counted before any is made) a
// file is refused, so a few bytes per key cannot grow into gigabytes.
constexpr size_t kMaxDrawOrderEntries = size_t{1} << 22;

// Carries an error from any depth of the nested reading calls straight to spSkeletonJson::read, so
// the calls between need no result checks.
struct ReadError {
    std::string message;
};

std::string quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

// The value must be a string. The view points into the document's memory and holds only while the
// document lives; whatever goes into the skeleton data is copied into a std::string first.
std::string_view textOf(const Value& value) {
    return {value.GetString(), value.GetStringLength()};
}

// Turns one parsed document into skeleton data, checking as it goes; throws ReadError, naming where in
// the file, on the first fault.
class SkeletonReader {
public:
    // data must start empty: a bone's or slot's place in the file's array is used as its index in
    // data's vectors.
    SkeletonReader(const spAtlas& atlas, spSkeletonData& data) : m_atlas(atlas), m_data(data) {}

    void read(const Value& root) {
        if (!root.IsObject()) {
            fail("the file holds no JSON object");
        }
        // JSON permits repeated names, and a lookup by name would return just one of them, so a
        // second section of the same name is refused before any lookup.
        std::unordered_set<std::string_view> sections;
        for (const auto& member : root.GetObject()) {
            const std::string_view section = textOf(member.name);
            if (!sections.insert(section).second) {
                fail(quoted(section) + " appears twice");
            }
            if (section == "ik") {
                fail("inverse kinematics (\"ik\") are not supported");
            }
            if (section != "skeleton" && section != "bones" && section != "slots" && section != "skins" &&
                section != "events" && section != "animations") {
                fail("unknown section " + quoted(section));
            }
        }
        if (const Value* skeleton = find(root, "skeleton")) {
            readSkeleton(*skeleton);
        }
        // Bones are the one section that must be present; the others may be left out. They come
        // first because slots and bone timelines refer to them by name.
        readBones(require(root, "bones"));
        if (const Value* slots = find(root, "slots")) {
            readSlots(*slots);
        }
        if (const Value* skins = find(root, "skins")) {
            readSkins(*skins);
        }
        // Needs the keys of all skins, so it waits until they are read. It also runs when the file
        // has no skins, and then any slot that names an attachment is refused.
        checkSetupAttachments();
        if (const Value* events = find(root, "events")) {
            readEvents(*events);
        }
        if (const Value* animations = find(root, "animations")) {
            readAnimations(*animations);
        }
    }

private:
    // Names the place being read in error messages for as long as it lives.
    class Scope {
    public:
        // Scopes nest like the calls that open them, so m_places always lists the path from the
        // outermost place to the current one.
        Scope(SkeletonReader& reader, std::string place) : m_reader(reader) {
            reader.m_places.push_back(std::move(place));
        }
        // Runs during the unwinding of an exception too; fail has built its message by then, so
        // the places are not lost.
        ~Scope() { m_reader.m_places.pop_back(); }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        SkeletonReader& m_reader;
    };

    // Joins the open places in front of the reason. A mesh without texture coordinates, for
    // example, gives: skins: "default": "head": "hat": missing "uvs".
    [[noreturn]] void fail(const std::string& what) const {
        std::string message;
        for (const std::string& place : m_places) {
            message += place + ": ";
        }
        throw ReadError{message + what};
    }

    // Sections.

    void readSkeleton(const Value& skeleton) {
        Scope scope(*this, "skeleton");
        expectObject(skeleton);
        m_data.hash = readOptionalString(skeleton, "hash").value_or("");
        m_data.version = readOptionalString(skeleton, "spine").value_or("");
        m_data.width = readFloat(skeleton, "width", 0);
        m_data.height = readFloat(skeleton, "height", 0);
        // The text before the first dot is compared, or the whole text when it has no dot. Another
        // version is only logged and reading goes on; content that cannot be handled is refused
        // where it is met.
        if (!m_data.version.empty() && m_data.version.substr(0, m_data.version.find('.')) != "2") {
            gx::GxLog("spine: skeleton written by editor %s; this runtime reads the files of version 2",
                      m_data.version.c_str());
        }
    }

    void readBones(const Value& bones) {
        expectArray(bones, "bones");
        // Reserved in full because children keep pointers to their parents inside this vector; a
        // reallocation while it fills would leave those pointers dangling.
        m_data.bones.reserve(bones.Size());
        for (SizeType i = 0; i < bones.Size(); ++i) {
            Scope scope(*this, "bones[" + std::to_string(i) + "]");
            const Value& value = bones[i];
            expectObject(value);
            spBoneData bone;
            bone.name = readString(value, "name");
            bone.index = static_cast<int>(i);
            if (const std::optional<std::string> parent = readOptionalString(value, "parent")) {
                // The bone's own name is entered only after this lookup, so a bone cannot be its
                // own parent or name a later one. That yields the parents-first order spSkeleton
                // depends on when it builds bones and updates their transforms.
                const auto found = m_boneIndices.find(*parent);
                if (found == m_boneIndices.end()) {
                    fail("parent " + quoted(*parent) + " is not an earlier bone");
                }
                bone.parent = &m_data.bones[found->second];
            }
            if (!m_boneIndices.emplace(bone.name, bone.index).second) {
                fail("a second bone named " + quoted(bone.name));
            }
            bone.length = readFloat(value, "length", 0);
            bone.x = readFloat(value, "x", 0);
            bone.y = readFloat(value, "y", 0);
            bone.rotation = readFloat(value, "rotation", 0);
            bone.scaleX = readFloat(value, "scaleX", 1);
            bone.scaleY = readFloat(value, "scaleY", 1);
            bone.flipX = readBool(value, "flipX", false);
            bone.flipY = readBool(value, "flipY", false);
            bone.inheritScale = readBool(value, "inheritScale", true);
            bone.inheritRotation = readBool(value, "inheritRotation", true);
            m_data.bones.push_back(std::move(bone));
        }
    }

    void readSlots(const Value& slots) {
        expectArray(slots, "slots");
        m_data.slots.reserve(slots.Size());
        // One set of keys per slot, made here so that readSkins can index it directly with the
        // slot's index.
        m_keysBySlot.resize(slots.Size());
        for (SizeType i = 0; i < slots.Size(); ++i) {
            Scope scope(*this, "slots[" + std::to_string(i) + "]");
            const Value& value = slots[i];
            expectObject(value);
            spSlotData slot;
            slot.name = readString(value, "name");
            slot.index = static_cast<int>(i);
            if (!m_slotIndices.emplace(slot.name, slot.index).second) {
                fail("a second slot named " + quoted(slot.name));
            }
            // The bones are complete by now and their vector no longer grows, so the slot can keep
            // this address.
            slot.bone = &m_data.bones[boneIndexOf(readString(value, "bone"))];
            slot.color = readColor(value, "color");
            slot.attachmentName = readOptionalString(value, "attachment").value_or("");
            slot.additive = readBool(value, "additive", false);
            // Later editors write the blending as a mode.
            if (const std::optional<std::string> blend = readOptionalString(value, "blend")) {
                if (*blend != "normal" && *blend != "additive") {
                    fail("blend mode " + quoted(*blend) + " is not supported");
                }
                // A blend mode overrides the older flag: "additive": true together with "blend":
                // "normal" gives a slot that is not additive.
                slot.additive = *blend == "additive";
            }
            m_data.slots.push_back(std::move(slot));
        }
    }

    void readSkins(const Value& skins) {
        Scope scope(*this, "skins");
        // Checked ahead of forEachMember, which would refuse an array too but only say that an
        // object is needed.
        if (skins.IsArray()) {
            fail("must be an object of skins by name, as version 2 writes them");
        }
        // The nesting is skin, then slot, then key. Each level opens its own scope, so an error
        // deep in an attachment names all three.
        forEachMember(skins, [&](std::string_view skinName, const Value& slots) {
            auto skin = std::make_unique<spSkin>(std::string(skinName), m_data.slots.size());
            forEachMember(slots, [&](std::string_view slotName, const Value& attachments) {
                const int slotIndex = slotIndexOf(slotName);
                forEachMember(attachments, [&](std::string_view key, const Value& attachment) {
                    skin->addAttachment(slotIndex, std::string(key), readAttachment(key, attachment));
                    // The key is recorded, not the attachment's own name, because slots and
                    // attachment timelines refer to attachments by key.
                    m_keysBySlot[slotIndex].emplace(key);
                });
            });
            if (skinName == "default") {
                // Moving the unique_ptr into the vector below leaves the skin where it is, so this
                // pointer and the one in m_skinsByName stay valid.
                m_data.defaultSkin = skin.get();
            }
            m_skinsByName.emplace(skinName, skin.get());
            m_data.skins.push_back(std::move(skin));
        });
    }

    void checkSetupAttachments() {
        for (const spSlotData& slot : m_data.slots) {
            // An empty name means the slot shows nothing in the setup pose, so there is nothing to
            // look for.
            if (!slot.attachmentName.empty() && !anySkinHas(slot.index, slot.attachmentName)) {
                fail("slot " + quoted(slot.name) + ": attachment " + quoted(slot.attachmentName) +
                     " is in no skin");
            }
        }
    }

    void readEvents(const Value& events) {
        Scope scope(*this, "events");
        forEachMember(events, [&](std::string_view name, const Value& value) {
            expectObject(value);
            spEventData event;
            event.name = std::string(name);
            event.intValue = readInt(value, "int", 0, INT_MIN, INT_MAX);
            event.floatValue = readFloat(value, "float", 0);
            event.stringValue = readOptionalString(value, "string");
            // The size before push_back is the index this event is about to get. An index is kept
            // rather than a pointer because this vector may still move its elements as it grows.
            m_eventIndices.emplace(event.name, m_data.events.size());
            m_data.events.push_back(std::move(event));
        });
    }

    void readAnimations(const Value& animations) {
        Scope scope(*this, "animations");
        forEachMember(animations, [&](std::string_view name, const Value& value) {
            m_data.animations.push_back(readAnimation(name, value));
        });
    }

    // Attachments.

    std::unique_ptr<spAttachment> readAttachment(std::string_view key, const Value& value) {
        expectObject(value);
        const std::string type = readOptionalString(value, "type").value_or("region");
        // The name falls back on the key, and the path of a region or mesh falls back on the name.
        // An attachment under the key "hat" with neither looks for the region "hat"; with the name
        // "red" it looks for "red".
        const std::string name = readOptionalString(value, "name").value_or(std::string(key));
        if (type == "region") {
            return readRegion(name, value);
        }
        if (type == "boundingbox") {
            auto box = std::make_unique<spBoundingBoxAttachment>(name);
            // The cap is 2 * 500 = 1000 floats, which is also what computeWorldVertices may write
            // for this attachment.
            box->vertices = readFloats(require(value, "vertices"), "vertices", 2 * kSpMaxAttachmentVertices);
            expectPairs(box->vertices, "vertices");
            return box;
        }
        if (type == "mesh") {
            auto mesh = std::make_unique<spMeshAttachment>(name);
            readMesh(*mesh, value);
            // readMesh must run first, since the length of regionUVs is the limit here. A longer
            // list fails inside readFloats and a shorter one in the check below.
            mesh->vertices = readFloats(require(value, "vertices"), "vertices", mesh->regionUVs.size());
            if (mesh->vertices.size() != mesh->regionUVs.size()) {
                fail("\"vertices\" and \"uvs\" differ in length");
            }
            return mesh;
        }
        if (type == "skinnedmesh") {
            auto mesh = std::make_unique<spSkinnedMeshAttachment>(name);
            readMesh(*mesh, value);
            // Walks as many vertices as readMesh found in "uvs", so it has to follow it.
            readWeights(*mesh, require(value, "vertices"));
            return mesh;
        }
        // fail never returns, so this branch needs no result.
        fail("attachment type " + quoted(type) + " is not supported");
    }

    std::unique_ptr<spAttachment> readRegion(const std::string& name, const Value& value) {
        auto region = std::make_unique<spRegionAttachment>(name);
        region->path = readOptionalString(value, "path").value_or(name);
        region->x = readFloat(value, "x", 0);
        region->y = readFloat(value, "y", 0);
        region->rotation = readFloat(value, "rotation", 0);
        region->scaleX = readFloat(value, "scaleX", 1);
        region->scaleY = readFloat(value, "scaleY", 1);
        region->width = readFloat(value, "width", 32);
        region->height = readFloat(value, "height", 32);
        region->color = readColor(value, "color");
        // Must stay last: setRegion computes the quad's corners from the position, rotation, scale
        // and size read above.
        region->setRegion(atlasRegion(region->path));
        return region;
    }

    // What meshes and skinned meshes share; vertices are read by the caller.
    void readMesh(spMeshAttachmentBase& mesh, const Value& value) {
        mesh.path = readOptionalString(value, "path").value_or(mesh.name);
        mesh.regionUVs = readFloats(require(value, "uvs"), "uvs", 2 * kSpMaxAttachmentVertices);
        expectPairs(mesh.regionUVs, "uvs");
        // The texture coordinates fix the vertex count, against which triangles, hull and vertices
        // are then checked.
        const int vertexCount = mesh.getVertexCount();
        const Value& triangles = require(value, "triangles");
        expectArray(triangles, "triangles");
        // The limit works out to 3 * 2 * 500 = 3000 indices, or 1000 triangles.
        if (triangles.Size() % 3 != 0 || triangles.Size() > kMaxTriangleIndices) {
            fail("\"triangles\" must hold whole triangles, at most " +
                 std::to_string(kMaxTriangleIndices / 3));
        }
        mesh.triangles.reserve(triangles.Size());
        for (const Value& index : triangles.GetArray()) {
            // The range check keeps each index below the vertex count, at most 499, so the cast to
            // 16 bits loses nothing. A mesh with no vertices accepts no index at all.
            mesh.triangles.push_back(static_cast<uint16_t>(toInt(index, "triangles", 0, vertexCount - 1)));
        }
        mesh.hullLength = readInt(value, "hull", 0, 0, vertexCount);
        mesh.color = readColor(value, "color");
        mesh.width = readFloat(value, "width", 0);
        mesh.height = readFloat(value, "height", 0);
        const spAtlasRegion& region = atlasRegion(mesh.path);
        // A mesh spans the packed picture, so stripped edges would distort it. Files of that era were packed
        // without stripping mesh pictures; say so when one was not.
        if (region.width != region.originalWidth || region.height != region.originalHeight) {
            gx::GxLog(
                "spine: mesh \"%s\" uses the trimmed region \"%s\": its picture is stretched over the "
                "stripped edges",
                mesh.name.c_str(), mesh.path.c_str());
        }
        // Needs regionUVs, which it maps into the region to fill uvs.
        mesh.setRegion(region);
    }

    // Per vertex: a bone count, then bone index, x, y, weight for each of those bones.
    void readWeights(spSkinnedMeshAttachment& mesh, const Value& stream) {
        // The numbers 2, 0, 5, 1, 0.25, 3, 2, 4, 0.75 describe one vertex held by bones 0 and 3.
        // They are split so that mesh.bones receives 2, 0, 3 and mesh.weights receives 5, 1, 0.25,
        // 2, 4, 0.75.
        expectArray(stream, "vertices");
        const SizeType size = stream.Size();
        // Bone references in the stream are indices, not names, so they are limited to the bones
        // that were read.
        const int lastBone = static_cast<int>(m_data.bones.size()) - 1;
        SizeType next = 0;
        for (int vertex = 0; vertex < mesh.getVertexCount(); ++vertex) {
            if (next == size) {
                fail("\"vertices\" ends before vertex " + std::to_string(vertex));
            }
            const int count = toInt(stream[next++], "vertices", 1, INT_MAX);
            // Dividing what is left avoids the overflow that count * 4 could cause. With 9 numbers
            // and the count taken, (9 - 1) / 4 = 2 bones fit. This check is what keeps the
            // unchecked reads in the loop below within the array.
            if (static_cast<SizeType>(count) > (size - next) / 4) {
                fail("the bones of vertex " + std::to_string(vertex) + " run past the end of \"vertices\"");
            }
            mesh.bones.push_back(count);
            for (int i = 0; i < count; ++i) {
                mesh.bones.push_back(toInt(stream[next++], "vertices", 0, lastBone));
                for (int value = 0; value < 3; ++value) {
                    mesh.weights.push_back(toFloat(stream[next++], "vertices"));
                }
            }
        }
        // Numbers left over mean that the stream and "uvs" disagree on the vertex count, so the
        // mesh is refused rather than cut short.
        if (next != size) {
            fail("\"vertices\" holds more than the " + std::to_string(mesh.getVertexCount()) +
                 " vertices of \"uvs\"");
        }
    }

    // The caller passes the result to setRegion, which keeps its address in the attachment, so it
    // must refer to the atlas's own region and not to a copy.
    const spAtlasRegion& atlasRegion(const std::string& path) {
        const spAtlasRegion* region = m_atlas.findRegion(path);
        if (!region) {
            fail("region " + quoted(path) + " is not in the atlas");
        }
        return *region;
    }

    // Animations.

    spAnimation readAnimation(std::string_view name, const Value& value) {
        expectObject(value);
        // Names are checked before anything is read, so an unknown kind of timeline stops the file
        // instead of being dropped from the animation.
        for (const auto& member : value.GetObject()) {
            const std::string_view kind = textOf(member.name);
            if (kind == "ik") {
                fail("inverse kinematics (\"ik\") are not supported");
            }
            if (kind != "bones" && kind != "slots" && kind != "ffd" && kind != "events" &&
                kind != "drawOrder" && kind != "draworder") {
                fail("unknown timelines " + quoted(kind));
            }
        }
        const Value* drawOrder = find(value, "drawOrder");
        // Both spellings are accepted, but not together, as it would be unclear which one counts.
        if (const Value* lowerCase = find(value, "draworder")) {
            if (drawOrder) {
                fail("both \"drawOrder\" and \"draworder\"");
            }
            drawOrder = lowerCase;
        }

        spAnimation animation;
        animation.name = std::string(name);
        // Shared with readKeys, which raises it to the last key time of each timeline. It starts
        // again at 0 here so that one animation's length does not carry over into the next.
        m_duration = 0;
        // Attachment switches come before deformations, which apply only to the attachment shown.
        if (const Value* slots = find(value, "slots")) {
            readSlotTimelines(animation, *slots);
        }
        if (const Value* bones = find(value, "bones")) {
            readBoneTimelines(animation, *bones);
        }
        if (const Value* ffd = find(value, "ffd")) {
            readFfdTimelines(animation, *ffd);
        }
        if (drawOrder) {
            readDrawOrderTimeline(animation, *drawOrder);
        }
        if (const Value* events = find(value, "events")) {
            readEventTimeline(animation, *events);
        }
        animation.duration = m_duration;
        return animation;
    }

    void readBoneTimelines(spAnimation& animation, const Value& bones) {
        Scope scope(*this, "bones");
        forEachMember(bones, [&](std::string_view boneName, const Value& timelines) {
            const int boneIndex = boneIndexOf(boneName);
            forEachMember(timelines, [&](std::string_view type, const Value& keys) {
                if (type == "rotate") {
                    // The pattern for every timeline below: readKeys or readCurveKeys walks the
                    // keys and stores the times, while the lambda appends exactly one entry per
                    // key, so that the parallel vectors keep the same length.
                    auto timeline = std::make_unique<spRotateTimeline>();
                    timeline->boneIndex = boneIndex;
                    readCurveKeys(keys, *timeline, [&](const Value& key) {
                        timeline->angles.push_back(readFloat(key, "angle", 0));
                    });
                    add(animation, std::move(timeline));
                } else if (type == "translate" || type == "scale") {
                    auto timeline = type == "translate" ? std::make_unique<spTranslateTimeline>()
                                                        : std::make_unique<spScaleTimeline>();
                    // A coordinate missing from a key takes the value that changes nothing. A key
                    // with only "x": 2 is stored as (2, 0) in a translation and as (2, 1) in a
                    // scale.
                    const float neutral = type == "translate" ? 0.0f : 1.0f;
                    timeline->boneIndex = boneIndex;
                    readCurveKeys(keys, *timeline, [&](const Value& key) {
                        timeline->xs.push_back(readFloat(key, "x", neutral));
                        timeline->ys.push_back(readFloat(key, "y", neutral));
                    });
                    add(animation, std::move(timeline));
                } else if (type == "flipX" || type == "flipY") {
                    const bool alongX = type == "flipX";
                    auto timeline = std::make_unique<spFlipTimeline>(alongX);
                    timeline->boneIndex = boneIndex;
                    // A flip is on or off with nothing in between, so its keys carry no curve.
                    readKeys(keys, *timeline, [&](const Value& key) {
                        timeline->flips.push_back(readBool(key, alongX ? "x" : "y", false));
                    });
                    add(animation, std::move(timeline));
                } else {
                    fail("unknown bone timeline " + quoted(type));
                }
            });
        });
    }

    void readSlotTimelines(spAnimation& animation, const Value& slots) {
        Scope scope(*this, "slots");
        forEachMember(slots, [&](std::string_view slotName, const Value& timelines) {
            const int slotIndex = slotIndexOf(slotName);
            forEachMember(timelines, [&](std::string_view type, const Value& keys) {
                if (type == "color") {
                    auto timeline = std::make_unique<spColorTimeline>();
                    timeline->slotIndex = slotIndex;
                    readCurveKeys(keys, *timeline, [&](const Value& key) {
                        // readColor returns white for a missing colour, which would hide an
                        // incomplete key, so the key's presence is checked first.
                        require(key, "color");
                        timeline->colors.push_back(readColor(key, "color"));
                    });
                    add(animation, std::move(timeline));
                } else if (type == "attachment") {
                    auto timeline = std::make_unique<spAttachmentTimeline>();
                    timeline->slotIndex = slotIndex;
                    readKeys(keys, *timeline, [&](const Value& key) {
                        std::optional<std::string> attachment = readOptionalString(key, "name");
                        // Any skin that has the key for this slot will do. A missing or null name
                        // is kept as none and skips the check.
                        if (attachment && !anySkinHas(slotIndex, *attachment)) {
                            fail("attachment " + quoted(*attachment) + " is in no skin of the slot");
                        }
                        timeline->attachmentNames.push_back(std::move(attachment));
                    });
                    add(animation, std::move(timeline));
                } else {
                    fail("unknown slot timeline " + quoted(type));
                }
            });
        });
    }

    void readFfdTimelines(spAnimation& animation, const Value& ffd) {
        Scope scope(*this, "ffd");
        forEachMember(ffd, [&](std::string_view skinName, const Value& slots) {
            const auto skin = m_skinsByName.find(skinName);
            if (skin == m_skinsByName.end()) {
                fail("no such skin");
            }
            forEachMember(slots, [&](std::string_view slotName, const Value& attachments) {
                const int slotIndex = slotIndexOf(slotName);
                forEachMember(attachments, [&](std::string_view key, const Value& keys) {
                    // A deformation is tied to one attachment of one skin, found by the skin, slot
                    // and key together. The timeline keeps the pointer, and the skin in m_data
                    // owns the attachment.
                    const spAttachment* attachment = skin->second->getAttachment(slotIndex, key);
                    if (!attachment) {
                        fail("no such attachment in that skin and slot");
                    }
                    // This check is what makes the cast below valid: both mesh types derive from
                    // spMeshAttachmentBase.
                    if (attachment->type != spAttachmentType::Mesh &&
                        attachment->type != spAttachmentType::SkinnedMesh) {
                        fail("only meshes deform");
                    }
                    const int length =
                        static_cast<const spMeshAttachmentBase*>(attachment)->getDeformLength();
                    auto timeline = std::make_unique<spFfdTimeline>();
                    timeline->slotIndex = slotIndex;
                    timeline->attachment = attachment;
                    readCurveKeys(keys, *timeline, [&](const Value& key) {
                        spFfdTimeline::Key frame;
                        if (const Value* vertices = find(key, "vertices")) {
                            // A key may give just a run of the deformation. With a length of 8 and
                            // an offset of 2, at most 6 values are accepted, so start plus the
                            // number of values never exceeds the length. Without "vertices" the
                            // frame keeps its defaults and "offset" is not read.
                            frame.start = readInt(key, "offset", 0, 0, length);
                            frame.values = readFloats(*vertices, "vertices", length - frame.start);
                        }
                        timeline->keys.push_back(std::move(frame));
                    });
                    add(animation, std::move(timeline));
                });
            });
        });
    }

    void readDrawOrderTimeline(spAnimation& animation, const Value& keys) {
        Scope scope(*this, "drawOrder");
        expectArray(keys, "keys");
        // Only keys with offsets build a whole order, so only they count. The total runs on over
        // all animations of the file: with 1000 slots, 4194 such keys fit within the 4194304
        // entries.
        for (const Value& key : keys.GetArray()) {
            if (key.IsObject() && find(key, "offsets")) {
                m_drawOrderEntries += m_data.slots.size();
            }
        }
        if (m_drawOrderEntries > kMaxDrawOrderEntries) {
            fail("the draw orders hold more than " + std::to_string(kMaxDrawOrderEntries) + " entries");
        }
        auto timeline = std::make_unique<spDrawOrderTimeline>();
        readKeys(keys, *timeline, [&](const Value& key) {
            std::vector<int> order;
            if (const Value* offsets = find(key, "offsets")) {
                order = readDrawOrder(*offsets);
            }
            // A key without offsets stores an empty order instead of writing the setup order out.
            timeline->drawOrders.push_back(std::move(order));
        });
        add(animation, std::move(timeline));
    }

    // A whole draw order from moves of slots away from their setup places, listed in setup order; the
    // slots that do not move keep their relative order in the places left.
    std::vector<int> readDrawOrder(const Value& offsets) {
        expectArray(offsets, "offsets");
        const int slotCount = static_cast<int>(m_data.slots.size());
        // Indexed by place and holding slot indices; -1 marks a place no move has claimed. With
        // four slots and slot 0 moved by 2, it becomes -1, -1, 0, -1 and unchanged holds 1, 2, 3.
        // Filling the gaps gives 1, 2, 0, 3.
        std::vector<int> order(slotCount, -1);
        std::vector<int> unchanged;
        unchanged.reserve(slotCount);
        int next = 0;
        for (const Value& move : offsets.GetArray()) {
            expectObject(move);
            const int slot = slotIndexOf(readString(move, "slot"));
            // next is the first slot not yet dealt with, so a smaller index is either a repeat or
            // out of order.
            if (slot < next) {
                fail("offsets must list each slot once, in setup order");
            }
            while (next < slot) {
                unchanged.push_back(next++);
            }
            // Limiting the offset to the slot count in either direction keeps this sum from
            // overflowing before its range is checked.
            const int target = slot + toInt(require(move, "offset"), "offset", -slotCount, slotCount);
            if (target < 0 || target >= slotCount) {
                fail("slot " + quoted(m_data.slots[slot].name) + " moves outside the draw order");
            }
            if (order[target] != -1) {
                fail("two slots move to one place");
            }
            order[target] = slot;
            next = slot + 1;
        }
        while (next < slotCount) {
            unchanged.push_back(next++);
        }
        // Each slot either claimed one place or went into unchanged, so there are as many gaps as
        // waiting slots and back() never meets an empty vector. Going from the last place down
        // while taking from the end keeps their relative order.
        for (int place = slotCount - 1; place >= 0; --place) {
            if (order[place] == -1) {
                order[place] = unchanged.back();
                unchanged.pop_back();
            }
        }
        return order;
    }

    void readEventTimeline(spAnimation& animation, const Value& keys) {
        Scope scope(*this, "events");
        auto timeline = std::make_unique<spEventTimeline>();
        readKeys(keys, *timeline, [&](const Value& key) {
            const std::string name = readString(key, "name");
            const auto found = m_eventIndices.find(name);
            if (found == m_eventIndices.end()) {
                fail("event " + quoted(name) + " is not among the skeleton's events");
            }
            // The events section is complete before animations are read, so the address kept in
            // the key stays valid.
            const spEventData& data = m_data.events[found->second];
            spEvent event;
            event.data = &data;
            // readKeys stores the time before it calls this lambda, so the last entry is this
            // key's own time.
            event.time = timeline->times.back();
            event.intValue = readInt(key, "int", data.intValue, INT_MIN, INT_MAX);
            event.floatValue = readFloat(key, "float", data.floatValue);
            // An absent "string" takes the event's default, while an explicit null replaces the
            // default with none. readOptionalString alone could not tell the two apart.
            event.stringValue = find(key, "string") ? readOptionalString(key, "string") : data.stringValue;
            timeline->events.push_back(std::move(event));
        });
        add(animation, std::move(timeline));
    }

    // Keys: reads each key's time (checked) and hands the key to readValues.
    template <typename ReadValues>
    void readKeys(const Value& keys, spTimeline& timeline, ReadValues readValues) {
        expectArray(keys, "keys");
        timeline.times.reserve(keys.Size());
        for (SizeType i = 0; i < keys.Size(); ++i) {
            Scope scope(*this, "key " + std::to_string(i));
            const Value& key = keys[i];
            expectObject(key);
            const float time = toFloat(require(key, "time"), "time");
            if (time < 0) {
                fail("negative time");
            }
            // Equal times are allowed, so two keys may share a moment; only a step backwards is
            // refused.
            if (!timeline.times.empty() && time < timeline.times.back()) {
                fail("keys must not go back in time");
            }
            // Has to come before readValues, because readEventTimeline takes the key's time from
            // here.
            timeline.times.push_back(time);
            readValues(key);
        }
        // Times never decrease, so the last is the greatest. An empty list of keys leaves the
        // duration alone.
        if (!timeline.times.empty()) {
            m_duration = std::max(m_duration, timeline.times.back());
        }
    }

    // Adds a curve after each key's values, also when the key names none, so that curves has one
    // entry for each time.
    template <typename ReadValues>
    void readCurveKeys(const Value& keys, spCurveTimeline& timeline, ReadValues readValues) {
        readKeys(keys, timeline, [&](const Value& key) {
            readValues(key);
            timeline.curves.push_back(readCurve(key));
        });
    }

    spCurve readCurve(const Value& key) {
        const Value* curve = find(key, "curve");
        // A key without "curve" gets a default spCurve, which is linear.
        if (!curve) {
            return {};
        }
        if (curve->IsString() && textOf(*curve) == "stepped") {
            return spCurve::stepped();
        }
        if (curve->IsArray() && curve->Size() == 4) {
            const Value& handles = *curve;
            return spCurve::bezier(toFloat(handles[0], "curve"), toFloat(handles[1], "curve"),
                                   toFloat(handles[2], "curve"), toFloat(handles[3], "curve"));
        }
        fail("\"curve\" must be \"stepped\" or 4 numbers");
    }

    // An empty list of keys is accepted in the file, but its timeline has no frames and is dropped
    // here, so each timeline in an animation has at least one.
    void add(spAnimation& animation, std::unique_ptr<spTimeline> timeline) {
        if (timeline->getFrameCount() > 0) {
            animation.timelines.push_back(std::move(timeline));
        }
    }

    // Names.

    int boneIndexOf(std::string_view name) { return indexOf(m_boneIndices, name, "bone"); }
    int slotIndexOf(std::string_view name) { return indexOf(m_slotIndices, name, "slot"); }

    // Fails on an unknown name instead of returning a marker, so callers can index with the result
    // directly. The name is copied into a std::string because the map's keys have that type.
    int indexOf(const std::unordered_map<std::string, int>& indices, std::string_view name,
                const char* kind) {
        const auto found = indices.find(std::string(name));
        if (found == indices.end()) {
            fail(std::string("no ") + kind + " named " + quoted(name));
        }
        return found->second;
    }

    bool anySkinHas(int slotIndex, const std::string& key) const {
        // The size check covers a file without slots, where m_keysBySlot was never sized.
        return static_cast<size_t>(slotIndex) < m_keysBySlot.size() && m_keysBySlot[slotIndex].count(key) > 0;
    }

    // Values.

    static const Value* find(const Value& object, const char* key) {
        // object must already be known to be a JSON object. A member whose value is null counts as
        // found, which lets callers tell null from absent.
        const auto member = object.FindMember(key);
        return member == object.MemberEnd() ? nullptr : &member->value;
    }

    const Value& require(const Value& object, const char* key) {
        const Value* value = find(object, key);
        if (!value) {
            fail("missing " + quoted(key));
        }
        return *value;
    }

    void expectObject(const Value& value) {
        if (!value.IsObject()) {
            fail("must be a JSON object");
        }
    }

    void expectArray(const Value& value, const char* what) {
        if (!value.IsArray()) {
            fail(quoted(what) + " must be an array");
        }
    }

    void expectPairs(const std::vector<float>& values, const char* what) {
        if (values.size() % 2 != 0) {
            fail(quoted(what) + " must hold x, y pairs");
        }
    }

    // Calls visit(name, value) for each member of object, naming the member in errors; two members of
    // one name are refused, since a file must not depend on which one a reader takes.
    template <typename Visit>
    void forEachMember(const Value& object, Visit visit) {
        expectObject(object);
        std::unordered_set<std::string_view> names;
        for (const auto& member : object.GetObject()) {
            const std::string_view name = textOf(member.name);
            // Checked before the scope opens, so the repeated name appears only once in the
            // message.
            if (!names.insert(name).second) {
                fail(quoted(name) + " appears twice");
            }
            Scope scope(*this, quoted(name));
            visit(name, member.value);
        }
    }

    float toFloat(const Value& value, const char* what) {
        if (!value.IsNumber()) {
            fail(quoted(what) + " must hold numbers");
        }
        const double number = value.GetDouble();
        // The range is checked on the double, because converting a value a float cannot hold is
        // undefined. 1e39, for example, is refused here.
        if (!std::isfinite(number) || std::fabs(number) > FLT_MAX) {
            fail(quoted(what) + " holds a number out of range");
        }
        return static_cast<float>(number);
    }

    int toInt(const Value& value, const char* what, int min, int max) {
        if (!value.IsNumber()) {
            fail(quoted(what) + " must hold whole numbers");
        }
        const double number = value.GetDouble();
        // Written as a negated range so that a NaN would fail as well. Whole numbers written with
        // a fraction part pass: 3.0 is read as 3, while 2.5 is refused.
        if (!(number >= min && number <= max) || number != std::floor(number)) {
            fail(quoted(what) + " holds " +
                 (number == std::floor(number) ? "a number out of range" : "a fraction") +
                 " where a whole number from " + std::to_string(min) + " to " + std::to_string(max) +
                 " belongs");
        }
        return static_cast<int>(number);
    }

    std::vector<float> readFloats(const Value& array, const char* what, size_t maxCount) {
        expectArray(array, what);
        // The size is checked before memory is reserved, so an oversized array costs no copy.
        if (array.Size() > maxCount) {
            fail(quoted(what) + " holds more than " + std::to_string(maxCount) + " values");
        }
        std::vector<float> values;
        values.reserve(array.Size());
        for (const Value& value : array.GetArray()) {
            values.push_back(toFloat(value, what));
        }
        return values;
    }

    float readFloat(const Value& object, const char* key, float fallback) {
        const Value* value = find(object, key);
        // The fallback serves only an absent key. A null is present but not a number, so toFloat
        // refuses it.
        return value ? toFloat(*value, key) : fallback;
    }

    int readInt(const Value& object, const char* key, int fallback, int min, int max) {
        const Value* value = find(object, key);
        // The fallback is returned as it is, without a check against min and max.
        return value ? toInt(*value, key, min, max) : fallback;
    }

    bool readBool(const Value& object, const char* key, bool fallback) {
        const Value* value = find(object, key);
        if (value && !value->IsBool()) {
            fail(quoted(key) + " must be true or false");
        }
        return value ? value->GetBool() : fallback;
    }

    std::string readString(const Value& object, const char* key) {
        const Value& value = require(object, key);
        if (!value.IsString()) {
            fail(quoted(key) + " must be a string");
        }
        // Copied because the skeleton data outlives the JSON document.
        return std::string(textOf(value));
    }

    // Absent or null gives none.
    std::optional<std::string> readOptionalString(const Value& object, const char* key) {
        const Value* value = find(object, key);
        if (!value || value->IsNull()) {
            return std::nullopt;
        }
        if (!value->IsString()) {
            fail(quoted(key) + " must be a string");
        }
        return std::string(textOf(*value));
    }

    // RRGGBBAA, or RRGGBB with alpha FF; white when absent.
    spColor readColor(const Value& object, const char* key) {
        const Value* value = find(object, key);
        if (!value) {
            return {};
        }
        // A value that is not a string becomes an empty view, whose length then fails the same
        // check as a badly sized text.
        const std::string_view text = value->IsString() ? textOf(*value) : std::string_view();
        float channels[4] = {1, 1, 1, 1};
        bool valid = text.size() == 6 || text.size() == 8;
        // "FF8000" gives 255 / 255 = 1, 128 / 255 = about 0.502 and 0, and alpha keeps its 1. The
        // loop stops at the first pair with a digit that is not hexadecimal.
        for (size_t i = 0; valid && i < text.size(); i += 2) {
            const int high = gx::GxString::hexDigitValue(text[i]);
            const int low = gx::GxString::hexDigitValue(text[i + 1]);
            valid = high >= 0 && low >= 0;
            channels[i / 2] = static_cast<float>(high * 16 + low) / 255;
        }
        if (!valid) {
            fail(quoted(key) + " must be 6 or 8 hexadecimal digits");
        }
        return {channels[0], channels[1], channels[2], channels[3]};
    }

    const spAtlas& m_atlas;
    spSkeletonData& m_data;
    // The places open at the moment, outermost first; changed only by Scope.
    std::vector<std::string> m_places;
    // The name tables give indices into the vectors of m_data. They also serve to detect second
    // bones and slots of one name, since those sections are arrays.
    std::unordered_map<std::string, int> m_boneIndices;
    std::unordered_map<std::string, int> m_slotIndices;
    std::unordered_map<std::string, size_t> m_eventIndices;
    // The keys are views into the document, so the reader must not be used after the document is
    // gone.
    std::unordered_map<std::string_view, const spSkin*> m_skinsByName;
    // Per slot, the skin keys any skin has for it.
    std::vector<std::unordered_set<std::string>> m_keysBySlot;
    // The latest key time met so far in the animation being read.
    float m_duration = 0;
    // Counts across the whole file and is not reset between animations.
    size_t m_drawOrderEntries = 0;
};

}  // namespace

std::unique_ptr<spSkeletonData> spSkeletonJson::readSkeletonDataFile(const std::string& path) {
    m_error.clear();
    unsigned long length = 0;
    const std::unique_ptr<unsigned char[]> bytes = spReadFile(m_atlas.getHooks(), path, &length, &m_error);
    // spReadFile has already logged the reason and put it in m_error.
    if (!bytes) {
        return nullptr;
    }
    // bytes lives until read returns, and the finished data holds no pointers into it.
    return read(std::string_view(reinterpret_cast<const char*>(bytes.get()), length), path);
}

std::unique_ptr<spSkeletonData> spSkeletonJson::readSkeletonData(std::string_view json) {
    // There is no path to name, so messages begin with a fixed word instead.
    return read(json, "skeleton");
}

std::unique_ptr<spSkeletonData> spSkeletonJson::read(std::string_view json, const std::string& source) {
    // Clears what an earlier read left behind, so after a success m_error is empty.
    m_error.clear();
    rapidjson::Document document;
    // Iterative parsing: nesting depth costs heap, not stack, so deep brackets cannot overflow the stack.
    document.Parse<rapidjson::kParseIterativeFlag | rapidjson::kParseValidateEncodingFlag>(json.data(),
                                                                                           json.size());
    if (document.HasParseError()) {
        spReportError(source + ": not JSON: " + rapidjson::GetParseError_En(document.GetParseError()) +
                          " (byte " + std::to_string(document.GetErrorOffset()) + ")",
                      &m_error);
        return nullptr;
    }
    auto data = std::make_unique<spSkeletonData>();
    try {
        // The reader is a temporary that ends with this statement, before the document its views
        // point into.
        SkeletonReader(m_atlas, *data).read(document);
    } catch (const ReadError& failure) {
        spReportError(source + ": " + failure.message, &m_error);
        // Leaving here frees data with whatever was read so far, so the caller gets a complete
        // skeleton or none.
        return nullptr;
    }
    return data;
}

}  // namespace spine
