#pragma once

#include <tinyxml2.h>

#include <cstddef>
#include <cstring>
#include <string>

namespace gx {

class GxDictionary;
class GxObject;

// XML property lists, the form of the game's data files and of the user-defaults store.
class GxPropertyList {
public:
    // The top value of the property list held in bytes, as a new GxDictionary, GxArray or GxString the
    // caller owns; null when the bytes are not a well-formed property list. Touches no autorelease pool.
    static GxObject* parse(const unsigned char* bytes, size_t length);
    // The dictionary as a property list: strings, dictionaries and arrays; every other value is left out.
    static std::string serialize(GxDictionary* dictionary);

    // The pieces shared with the typed user-defaults store.

    // Adds the declaration, the document type and the empty <plist> element, which it returns. The
    // document is made with entity processing off (XMLDocument(false)): setText escapes its texts.
    static tinyxml2::XMLElement* beginDocument(tinyxml2::XMLDocument& document);
    // Gives element text that a reader gets back exactly: besides the markup characters, carriage returns
    // and a text of blanks only go in as character references, since a reader turns the former into line
    // feeds and drops the latter.
    static void setText(tinyxml2::XMLElement* element, const std::string& text);
    // The value under <plist> (or a bare value element at the root); null when there is none.
    static const tinyxml2::XMLElement* topValue(const tinyxml2::XMLDocument& document);
    static std::string toText(const tinyxml2::XMLDocument& document);

    // Calls visit(key text, value element) for each entry of a <dict> element in order, stopping when it
    // answers false. False when visit did, or when a key lacks its value or a value its key.
    template <class Visit>
    static bool forEachEntry(const tinyxml2::XMLElement* dict, Visit visit) {
        for (const tinyxml2::XMLElement* key = dict->FirstChildElement(); key;) {
            const tinyxml2::XMLElement* value = key->NextSiblingElement();
            if (std::strcmp(key->Name(), "key") != 0 || !value) {
                return false;
            }
            const char* text = key->GetText();
            if (!visit(std::string(text ? text : ""), value)) {
                return false;
            }
            key = value->NextSiblingElement();
        }
        return true;
    }
};

}  // namespace gx
