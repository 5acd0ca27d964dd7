/*
 * Turns an XML table into a series of callbacks, one per row, and converts row attributes on
 * request. Both entry points load the bytes in their own way and hand them to visitRows, which
 * owns the parsed document while the callbacks run. Each TableRow indexes its element's attributes
 * once, and the typed readers all look names up in that index.
 */
#include "Classes/base/TableRow.h"

#include <tinyxml2.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>

#include "Classes/base/TextUtils.h"
#include "engine/base/GxLog.h"
#include "engine/files/GxFileUtils.h"

namespace {

bool visitRows(const char* bytes, size_t size, const std::function<void(const TableRow&)>& onRow) {
    tinyxml2::XMLDocument document(true, tinyxml2::PRESERVE_WHITESPACE);
    if (document.Parse(bytes, size) != tinyxml2::XML_SUCCESS) {
        return false;
    }
    const tinyxml2::XMLElement* root = document.FirstChildElement();
    for (const tinyxml2::XMLElement* row = root ? root->FirstChildElement() : nullptr; row;
         row = row->NextSiblingElement()) {
        // The row and its text pointers are valid only during the call, since the document goes
        // when visitRows returns; a record must copy what it keeps.
        onRow(TableRow(*row));
    }
    // True also for a root without child elements: the result tells that the file parsed, not that
    // rows were found.
    return true;
}

}  // namespace

bool TableRow::forEach(const char* fileName, const std::function<void(const TableRow&)>& onRow) {
    gx::GxFileUtils* files = gx::GxFileUtils::sharedFileUtils();
    const std::string path = files->fullPathForFilename(fileName);
    unsigned long size = 0;
    const std::unique_ptr<unsigned char[]> bytes(files->getFileData(path.c_str(), "r", &size));
    if (!bytes) {
        return false;
    }
    return visitRows(reinterpret_cast<const char*>(bytes.get()), size, onRow);
}

bool TableRow::forEachInFile(const std::string& path, const std::function<void(const TableRow&)>& onRow) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return false;
    }
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    return visitRows(text.data(), text.size(), onRow);
}

TableRow::TableRow(const tinyxml2::XMLElement& element) : m_element(element) {
    for (const tinyxml2::XMLAttribute* attribute = element.FirstAttribute(); attribute;
         attribute = attribute->Next()) {
        // Stores no text of its own: name and value point into the element's document.
        m_attributes.emplace_back(attribute->Name(), attribute->Value());
    }
}

bool TableRow::readInt(const char* name, int& field) const {
    const char* text = find(name);
    return text && parseLeadingInt(text, field);
}

bool TableRow::readBool(const char* name, bool& field) const {
    const char* text = find(name);
    if (!text) {
        return false;
    }
    // The number is tried first, so "2" gives true and "0" false. The words must match exactly:
    // "TRUE" returns false and leaves the field alone.
    int number = 0;
    if (parseLeadingInt(text, number)) {
        field = number != 0;
        return true;
    }
    if (std::strcmp(text, "true") == 0 || std::strcmp(text, "false") == 0) {
        field = text[0] == 't';
        return true;
    }
    return false;
}

bool TableRow::readFloat(const char* name, float& field) const {
    const char* text = find(name);
    double number = 0.0;
    if (!text || !parseLeadingDouble(text, number)) {
        return false;
    }
    field = static_cast<float>(number);
    return true;
}

int TableRow::getInt(const char* name) const {
    // Stays 0 when readInt fails, so a missing attribute and a stored 0 look the same here.
    int number = 0;
    readInt(name, number);
    return number;
}

std::string TableRow::getText(const char* name) const {
    const char* text = find(name);
    return text ? text : "";
}

const char* TableRow::find(const char* name) const {
    const std::string_view wanted(name);
    for (const auto& [attributeName, text] : m_attributes) {
        if (attributeName == wanted) {
            return text;
        }
    }
    return nullptr;
}

std::string TableRow::getFileName(const char* name) const {
    std::string text = getText(name);
    // The backslash has its own test, so a name such as "a\b" is refused whatever
    // isSafeRelativeName answers.
    if (text.empty() || (gx::GxFileUtils::isSafeRelativeName(text) && text.find('\\') == std::string::npos)) {
        return text;
    }
    // The name itself stays out of the log: it is outside data and may hold anything.
    gx::GxLog("table row at line %d: \"%s\" is not a resource name; left empty", m_element.GetLineNum(),
              name);
    return {};
}
