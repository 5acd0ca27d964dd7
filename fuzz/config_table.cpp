// Configuration tables as every tinyxml2 table reader takes them. The reader visits each child element of
// the root, or none at all, and a conversion that finds no number leaves its field as it was.
#include <tinyxml2.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "Classes/base/TableRow.h"
#include "fuzz/support/GxFuzzCheck.h"
#include "fuzz/support/GxFuzzScratch.h"

namespace {

size_t rowsIn(const uint8_t* data, size_t size) {
    tinyxml2::XMLDocument document(true, tinyxml2::PRESERVE_WHITESPACE);
    if (document.Parse(reinterpret_cast<const char*>(data), size) != tinyxml2::XML_SUCCESS) {
        return 0;
    }
    size_t rows = 0;
    const tinyxml2::XMLElement* root = document.FirstChildElement();
    for (const tinyxml2::XMLElement* row = root ? root->FirstChildElement() : nullptr; row;
         row = row->NextSiblingElement()) {
        ++rows;
    }
    return rows;
}

void convertEveryAttribute(const TableRow& row) {
    for (const tinyxml2::XMLAttribute* attribute = row.element().FirstAttribute(); attribute;
         attribute = attribute->Next()) {
        const char* name = attribute->Name();
        int number = -17;
        GX_FUZZ_CHECK(row.readInt(name, number) || number == -17);
        bool flag = true;
        GX_FUZZ_CHECK(row.readBool(name, flag) || flag);
        float real = -0.5f;
        GX_FUZZ_CHECK(row.readFloat(name, real) || real == -0.5f);
        GX_FUZZ_CHECK(row.getText(name) == attribute->Value());
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = gx::fuzz::GxFuzzScratch::write("table.xml", data, size);
    size_t visited = 0;
    const bool read = TableRow::forEach(path.c_str(), [&](const TableRow& row) {
        ++visited;
        convertEveryAttribute(row);
    });
    GX_FUZZ_CHECK(visited == (read ? rowsIn(data, size) : 0));
    return 0;
}
