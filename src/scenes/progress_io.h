// The one code path of the progress file's reader and writer: a record lists its fields once
// (VisitFields) and the writer, the reader and the size counter walk that list. Numbers are
// int32, bytes one byte, floats int32 with the fraction dropped, Flag32 a byte kept in a
// uint32, texts a uint32 count and the bytes; vectors, sets and maps a uint32 count and their
// elements, maps as key then value, in ascending key order.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "scenes/user_file.h"

// The float fields the writer can put in the file: a larger number would come back as this
// limit, so the reader refuses it (the largest float below 2^31).
inline constexpr float kFloatFieldLimit = 2147483520.0f;

// A byte member kept in the file as a uint32.
struct Flag32 {
    uint8_t& value;
};
struct ConstFlag32 {
    const uint8_t& value;
};
inline Flag32 AsFlag32(uint8_t& value) {
    return {value};
}
inline ConstFlag32 AsFlag32(const uint8_t& value) {
    return {value};
}

// How the reader treats what a container already holds: replaced, or merged with the read
// elements taking over existing keys, or merged keeping the existing keys.
enum class ReadMode { kReplace, kMerge, kMergeKeep };

template <class Io, class Record>
concept FileRecord = requires(Io& io, Record& record) { VisitFields(io, record); };

// Writes to a UserFileWriter, or counts the bytes into a UserFileSizer.
template <class File>
class ProgressWriter {
public:
    explicit ProgressWriter(File& file) : file_(file) {}

    void operator()(int32_t value) { file_.WriteI32(value); }
    void operator()(uint8_t value) { file_.WriteByte(value); }
    void operator()(ConstFlag32 flag) { file_.WriteU32(flag.value); }
    void operator()(float value) { file_.WriteI32(Truncate(value)); }
    void operator()(const std::string& text) { file_.WriteText(text); }
    template <class A, class B>
    void operator()(const std::pair<A, B>& pair) {
        (*this)(pair.first);
        (*this)(pair.second);
    }
    template <class Container>
    void operator()(const Container& elements, ReadMode = ReadMode::kReplace)
        requires requires { elements.begin(); typename Container::value_type; }
    {
        file_.WriteU32(static_cast<uint32_t>(elements.size()));
        for (const auto& element : elements) {
            (*this)(element);
        }
    }
    template <class Record>
    void operator()(const Record& record)
        requires FileRecord<ProgressWriter, const Record>
    {
        VisitFields(*this, record);
    }
    // Records kept in a map under a member of their own: the file lists only the records.
    template <class Map, class Place>
    void Records(const Map& records, Place) {
        file_.WriteU32(static_cast<uint32_t>(records.size()));
        for (const auto& [key, record] : records) {
            (*this)(record);
        }
    }

private:
    // Toward zero, kept within int32; not a number writes 0.
    static int32_t Truncate(float value) {
        if (std::isnan(value)) {
            return 0;
        }
        return static_cast<int32_t>(std::fmax(-kFloatFieldLimit, std::fmin(kFloatFieldLimit, std::trunc(value))));
    }

    File& file_;
};

// The fewest bytes an element of the type takes in the file: what bounds a list's count.
class MinSizeCounter {
public:
    template <class T>
    static size_t Of() {
        static const size_t size = [] {
            MinSizeCounter counter;
            counter(T{});
            return counter.size_;
        }();
        return size;
    }

    void operator()(int32_t) { size_ += 4; }
    void operator()(uint8_t) { size_ += 1; }
    void operator()(ConstFlag32) { size_ += 4; }
    void operator()(float) { size_ += 4; }
    void operator()(const std::string&) { size_ += 4; }
    template <class A, class B>
    void operator()(const std::pair<A, B>& pair) {
        (*this)(pair.first);
        (*this)(pair.second);
    }
    template <class Container>
    void operator()(const Container&, ReadMode = ReadMode::kReplace)
        requires requires(Container c) { c.begin(); typename Container::value_type; }
    {
        size_ += 4;
    }
    template <class Record>
    void operator()(const Record& record)
        requires FileRecord<MinSizeCounter, const Record>
    {
        VisitFields(*this, record);
    }

private:
    size_t size_ = 0;
};

// Reads each field into a temporary first. A file that ends before its last field, between
// two fields or inside one, was cut short: every file of this version holds them all, and read
// as ending early it came back as a new game (or as no room at all) that the first save then
// wrote over. After a failed read (a cut, a count or text the rest of the file cannot hold, a
// number beyond what the writer writes) nothing more is read; what was read before stays, the
// element being read is not taken.
class ProgressReader {
public:
    explicit ProgressReader(UserFileReader& file) : file_(file) {}

    [[nodiscard]] bool Ok() const { return ok_; }

    void operator()(int32_t& value) { Number(&UserFileReader::ReadI32, &value); }
    void operator()(uint8_t& value) { Number(&UserFileReader::ReadByte, &value); }
    void operator()(Flag32 flag) {
        uint32_t read = 0;
        if (Number(&UserFileReader::ReadU32, &read)) {
            flag.value = static_cast<uint8_t>(read);
        }
    }
    // A number beyond what the writer writes would not survive the next save: refused.
    void operator()(float& value) {
        int32_t read = 0;
        ok_ = Number(&UserFileReader::ReadI32, &read) && std::fabs(static_cast<float>(read)) <= kFloatFieldLimit;
        if (ok_) {
            value = static_cast<float>(read);
        }
    }
    void operator()(std::string& text) {
        std::string read;
        RefuseCut(sizeof(uint32_t));
        ok_ = ok_ && file_.ReadText(&read);
        if (ok_) {
            text = std::move(read);
        }
    }
    template <class A, class B>
    void operator()(std::pair<A, B>& pair) {
        (*this)(pair.first);
        (*this)(pair.second);
    }
    template <class E>
    void operator()(std::vector<E>& elements, ReadMode = ReadMode::kReplace) {
        if (!ok_) {
            return;
        }
        elements.clear();
        ReadElements<E>([&](E&& element) { elements.push_back(std::move(element)); });
    }
    template <class E>
    void operator()(std::set<E>& elements, ReadMode mode = ReadMode::kReplace) {
        if (ok_ && mode == ReadMode::kReplace) {
            elements.clear();
        }
        ReadElements<E>([&](E&& element) { elements.insert(std::move(element)); });
    }
    template <class K, class V>
    void operator()(std::map<K, V>& elements, ReadMode mode = ReadMode::kReplace) {
        if (ok_ && mode == ReadMode::kReplace) {
            elements.clear();
        }
        ReadElements<std::pair<K, V>>([&](std::pair<K, V>&& element) {
            if (mode == ReadMode::kMergeKeep) {
                elements.insert(std::move(element));
            } else {
                elements.insert_or_assign(std::move(element.first), std::move(element.second));
            }
        });
    }
    template <class Record>
    void operator()(Record& record)
        requires FileRecord<ProgressReader, Record>
    {
        VisitFields(*this, record);
    }

    // Records kept in a map under a member of their own: each read record goes to place.
    template <class Map, class Place>
    void Records(Map&, Place place) {
        ReadElements<typename Map::mapped_type>(place);
    }

    // A list of whole elements, each read into a fresh one and handed to take.
    template <class E, class Take>
    void ReadElements(Take take) {
        uint32_t count = 0;
        RefuseCut(sizeof(count));
        ok_ = ok_ && file_.ReadCount(&count, MinSizeCounter::Of<E>());
        for (uint32_t i = 0; ok_ && i < count; ++i) {
            E element{};
            (*this)(element);
            if (ok_) {
                take(std::move(element));
            }
        }
    }

private:
    // Into *target; after a failed read the target is left alone.
    template <class T>
    bool Number(bool (UserFileReader::*read)(T*), T* target) {
        T value = 0;
        RefuseCut(sizeof(T));
        ok_ = ok_ && (file_.*read)(&value);
        if (ok_) {
            *target = value;
        }
        return ok_;
    }

    // A field of size bytes must be whole.
    void RefuseCut(size_t size) {
        if (file_.BytesLeft() < size) {
            ok_ = false;
        }
    }

    UserFileReader& file_;
    bool ok_ = true;
};
