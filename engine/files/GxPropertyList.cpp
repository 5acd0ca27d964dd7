/*
 * Turns XML property lists into object trees and back with tinyxml2. Reading runs from parse
 * through topValue to convert, which recurses through convertDictionary and convertArray; strings,
 * numbers and booleans all become GxString. Writing runs from serialize through beginDocument to
 * writeDictionary and writeValue, with setText escaping each text and toText printing the result.
 * A malformed element inside a container discards the whole tree, while data and date elements are
 * merely skipped.
 */
#include "engine/files/GxPropertyList.h"

#include <algorithm>
#include <cassert>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "engine/base/GxArray.h"
#include "engine/base/GxDictionary.h"
#include "engine/base/GxString.h"

namespace gx {

namespace {

using tinyxml2::XMLDocument;
using tinyxml2::XMLElement;

// kLeftOut lets a container skip the element and go on; kMalformed ends the whole read. The out
// pointer is set for kValue only, and the caller then owns the object.
enum class Outcome { kValue, kLeftOut, kMalformed };

bool is(const XMLElement* element, const char* name) {
    return std::strcmp(element->Name(), name) == 0;
}

const char* textOf(const XMLElement* element) {
    // GetText answers null for an element without text, so <string/> reads as an empty string.
    const char* text = element->GetText();
    return text ? text : "";
}

// The number must fill the element, bar surrounding blanks; the strict reader refuses anything else.
bool parsedWhole(const char* text, const char* end) {
    while (*end == ' ' || *end == '\t' || *end == '\n' || *end == '\r') {
        ++end;
    }
    // "12 " passes, while "12px" stops at the p and fails. errno reports a number out of range.
    return end != text && *end == '\0' && errno == 0;
}

Outcome numberText(const XMLElement* element, std::string* out) {
    const char* text = textOf(element);
    char* end = nullptr;
    char buffer[64];
    // The strto functions set errno on failure but never clear it, so a leftover error would make
    // a good number look out of range.
    errno = 0;
    if (is(element, "integer")) {
        const long long value = std::strtoll(text, &end, 10);
        if (!parsedWhole(text, end)) {
            return Outcome::kMalformed;
        }
        // Printing the parsed value normalises its spelling: "+007" becomes "7".
        std::snprintf(buffer, sizeof(buffer), "%lld", value);
    } else {
        const double value = std::strtod(text, &end);
        if (!parsedWhole(text, end)) {
            return Outcome::kMalformed;
        }
        // Sixteen significant digits keep short decimals short: "0.10" becomes "0.1", not a long
        // binary expansion.
        std::snprintf(buffer, sizeof(buffer), "%.16g", value);
    }
    *out = buffer;
    return Outcome::kValue;
}

Outcome convert(const XMLElement* element, GxObject** out);

Outcome convertDictionary(const XMLElement* element, GxObject** out) {
    auto* dictionary = new GxDictionary();
    const bool wellFormed =
        GxPropertyList::forEachEntry(element, [&](const std::string& key, const XMLElement* value) {
            GxObject* object = nullptr;
            const Outcome outcome = convert(value, &object);
            if (outcome == Outcome::kValue) {
                // Once the dictionary holds the object, the reference that came from new is given
                // up, leaving the dictionary as its owner.
                dictionary->setObject(object, key);
                object->release();
            }
            // A left-out value still answers true: its key vanishes and the remaining entries are
            // read.
            return outcome != Outcome::kMalformed;
        });
    if (!wellFormed) {
        dictionary->release();
        return Outcome::kMalformed;
    }
    *out = dictionary;
    return Outcome::kValue;
}

Outcome convertArray(const XMLElement* element, GxObject** out) {
    auto* array = new GxArray();
    for (const XMLElement* child = element->FirstChildElement(); child; child = child->NextSiblingElement()) {
        GxObject* object = nullptr;
        const Outcome outcome = convert(child, &object);
        if (outcome == Outcome::kMalformed) {
            array->release();
            return outcome;
        }
        // Left-out items leave no gap: a string, a date and a string give an array of two, so
        // later indexes move down.
        if (outcome == Outcome::kValue) {
            array->addObject(object);
            object->release();
        }
    }
    *out = array;
    return Outcome::kValue;
}

// Objects are made with new, never autoreleased: loader threads read property lists too.
Outcome convert(const XMLElement* element, GxObject** out) {
    if (is(element, "dict")) {
        return convertDictionary(element, out);
    }
    if (is(element, "array")) {
        return convertArray(element, out);
    }
    std::string text;
    if (is(element, "string")) {
        text = textOf(element);
    } else if (is(element, "integer") || is(element, "real")) {
        const Outcome outcome = numberText(element, &text);
        if (outcome != Outcome::kValue) {
            return outcome;
        }
    } else if (is(element, "true") || is(element, "false")) {
        // A boolean that is read and serialized again comes out as <string>1</string> or
        // <string>0</string>.
        text = is(element, "true") ? "1" : "0";
    } else if (is(element, "data") || is(element, "date")) {
        return Outcome::kLeftOut;
    } else {
        // Unknown names end here, as does a <key> standing where a value belongs.
        return Outcome::kMalformed;
    }
    *out = new GxString(std::move(text));
    return Outcome::kValue;
}

void writeValue(GxObject* object, XMLElement* parent);

void writeDictionary(GxDictionary* dictionary, XMLElement* parent) {
    XMLElement* dict = parent->InsertNewChildElement("dict");
    for (GxDictElement* element : *dictionary) {
        // Integer keys keep their number as text rather than collapsing into one empty key.
        const std::string key =
            element->isIntKey() ? std::to_string(element->getIntKey()) : element->getStrKey();
        GxObject* object = element->getObject();
        // The type is checked before the key is written, because a key without a value makes
        // forEachEntry refuse the whole dictionary on the next read.
        if (dynamic_cast<GxString*>(object) || dynamic_cast<GxDictionary*>(object) ||
            dynamic_cast<GxArray*>(object)) {
            GxPropertyList::setText(dict->InsertNewChildElement("key"), key);
            writeValue(object, dict);
        }
    }
}

void writeValue(GxObject* object, XMLElement* parent) {
    if (auto* string = dynamic_cast<GxString*>(object)) {
        GxPropertyList::setText(parent->InsertNewChildElement("string"), string->getString());
    } else if (auto* dictionary = dynamic_cast<GxDictionary*>(object)) {
        writeDictionary(dictionary, parent);
    } else if (auto* array = dynamic_cast<GxArray*>(object)) {
        XMLElement* arrayElement = parent->InsertNewChildElement("array");
        // An item of another type writes nothing, so the items after it move up one place.
        for (GxObject* item : *array) {
            writeValue(item, arrayElement);
        }
    }
}

}  // namespace

GxObject* GxPropertyList::parse(const unsigned char* bytes, size_t length) {
    XMLDocument document;
    if (!bytes || document.Parse(reinterpret_cast<const char*>(bytes), length) != tinyxml2::XML_SUCCESS) {
        return nullptr;
    }
    const XMLElement* top = topValue(document);
    GxObject* object = nullptr;
    // convert copies the texts into its objects, so the result outlives the document. A top value
    // that is left out, such as a lone date, also gives null.
    return top && convert(top, &object) == Outcome::kValue ? object : nullptr;
}

std::string GxPropertyList::serialize(GxDictionary* dictionary) {
    // With entity processing on, the printer would escape setText's output a second time, turning
    // "&amp;" into "&amp;amp;".
    XMLDocument document(false);
    writeDictionary(dictionary, beginDocument(document));
    return toText(document);
}

XMLElement* GxPropertyList::beginDocument(XMLDocument& document) {
    assert(!document.ProcessEntities() && "texts are escaped by setText");
    document.InsertEndChild(document.NewDeclaration("xml version=\"1.0\" encoding=\"UTF-8\""));
    // tinyxml2 prints an unknown node between "<!" and ">", which is how the document type gets
    // its form.
    document.InsertEndChild(
        document.NewUnknown("DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                            "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\""));
    XMLElement* plist = document.NewElement("plist");
    plist->SetAttribute("version", "1.0");
    document.InsertEndChild(plist);
    return plist;
}

void GxPropertyList::setText(XMLElement* element, const std::string& text) {
    // An empty text also counts as blanks only, but the loop then has no character to replace and
    // the text stays empty.
    const bool blanksOnly = std::all_of(
        text.begin(), text.end(), [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; });
    std::string escaped;
    escaped.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // The test looks at the source characters, not at the output, so the ampersands of the
        // replacements are not escaped again.
        if (c == '&') {
            escaped += "&amp;";
        } else if (c == '<') {
            escaped += "&lt;";
        } else if (c == '>') {
            escaped += "&gt;";
        } else if (c == '\r' || (blanksOnly && i == 0)) {
            // One reference at the front is enough to keep a blank text: two spaces become "&#32;"
            // followed by a plain space. A carriage return becomes "&#13;" wherever it stands.
            escaped += "&#" + std::to_string(static_cast<unsigned char>(c)) + ";";
        } else {
            escaped += c;
        }
    }
    element->SetText(escaped.c_str());
}

const XMLElement* GxPropertyList::topValue(const XMLDocument& document) {
    const XMLElement* root = document.RootElement();
    if (root && is(root, "plist")) {
        // Only the first element under <plist> counts; an empty <plist> gives null, and parse then
        // fails.
        return root->FirstChildElement();
    }
    return root;
}

std::string GxPropertyList::toText(const XMLDocument& document) {
    tinyxml2::XMLPrinter printer;
    document.Print(&printer);
    // CStrSize counts the terminating null, which must not become part of the string.
    return std::string(printer.CStr(),
                       static_cast<size_t>(printer.CStrSize() > 0 ? printer.CStrSize() - 1 : 0));
}

}  // namespace gx
