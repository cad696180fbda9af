#pragma once

#include <string_view>

namespace zarn::fuzz {

// The history.xml import on arbitrary bytes, against a second reader of the same rules written
// with QXmlStreamReader's element-level calls; and the format detection's promises.
void checkHistoryXml(std::string_view data);

} // namespace zarn::fuzz
