// Description texts for the template games' tests: cells of the word-game screen's "cell"
// picture (32 pixels square, opaque on its left half, hot spot at its corner) placed
// relative to the field.
#pragma once

#include <string>

// A cell of states pictures "cell"; before goes ahead of "position", after behind it, as the
// record orders its members.
inline std::string CellText(float x, float y, const std::string& before, const std::string& after = {},
                            int states = 1) {
    std::string pictures;
    for (int i = 0; i < states; ++i) {
        pictures += "<action>cell</action>";
    }
    return "<Sprite><States>" + pictures + "</States>" + before + "<position><x>" + std::to_string(x) +
           "</x><y>" + std::to_string(y) + "</y></position>" + after + "</Sprite>";
}

inline std::string Tag(const char* name, int value) {
    return "<" + std::string(name) + ">" + std::to_string(value) + "</" + name + ">";
}

inline std::string Roles(int mutex, int second = 0, int third = 0) {
    return Tag("mutex", mutex) + Tag("second_mutex", second) + Tag("third_mutex", third);
}

// One "int_vec_array" entry of the members given in the record's order.
inline std::string Entry(const std::string& members) {
    return "<value>" + members + "</value>";
}

// An entry linking the id with an amount.
inline std::string Link(int id, float amount = 0.0f) {
    return Entry(Tag("int_value", id) + "<float_value>" + std::to_string(amount) + "</float_value>");
}

inline std::string Links(const std::string& entries) {
    return "<int_vec_array>" + entries + "</int_vec_array>";
}

// The field at (100, 100) and the cells.
inline std::string FieldWith(const std::string& cells, const std::string& after = {}) {
    return "<Puzzle><field_data><position><x>100</x><y>100</y></position></field_data></Puzzle>"
           "<Sprites_Desc_States>" + cells + "</Sprites_Desc_States>" + after;
}
