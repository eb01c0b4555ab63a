#include "app/TextFields.h"

std::vector<std::string> SplitFields(const std::string& text, size_t maxFields) {
    std::vector<std::string> fields;
    if (text.empty()) return fields;
    size_t start = 0;
    while (fields.size() < maxFields) {
        size_t separator = text.find('[', start);
        fields.push_back(text.substr(start, separator - start));
        if (separator == std::string::npos) break;
        start = separator + 1;
    }
    return fields;
}
