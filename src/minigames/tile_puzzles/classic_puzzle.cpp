/*
 * Reads a jigsaw description, cuts its picture into piece sprites, scatters them and turns the
 * placed pieces into save text and back. LoadPuzzle leads to BuildPuzzle and that to DealPieces;
 * Activate applies a saved text afterwards, because the pieces must exist by then. m_pieces owns
 * the piece sprites by mask offset, while m_placedPieces and m_loosePieces share its pointers. A
 * change of piece-shape mode discards the cut and repeats the build and the deal.
 */
#include "minigames/tile_puzzles/classic_puzzle.h"

#include <string>
#include <utility>

#include "core/data_files.h"
#include "core/engine/sprite.h"
#include "core/engine/texture_utils.h"
#include "core/event_dispatcher.h"
#include "core/globals.h"
#include "data/binding/document_loader.h"
#include "data/records/common_records.h"
#include "data/records/game_desc.h"
#include "engine/hge.h"
#include "minigames/save/mini_game_serialize.h"
#include "scenes/location_state.h"
#include "scenes/profile_manager.h"

namespace {

constexpr char kPuzzleRoot[] = "Puzzle";

// A whole file read through the file-system module, freed when it goes.
class FileBytes {
public:
    explicit FileBytes(const std::string& name)
        : data_(name.empty() ? nullptr : VfsReadFile(name.c_str(), &size_)) {}
    ~FileBytes() { VfsFreeFile(data_); }
    FileBytes(const FileBytes&) = delete;
    FileBytes& operator=(const FileBytes&) = delete;

    [[nodiscard]] const uint8_t* Bytes() const { return reinterpret_cast<const uint8_t*>(data_); }
    [[nodiscard]] uint32_t Size() const { return data_ != nullptr ? size_ : 0; }
    [[nodiscard]] bool Present() const { return data_ != nullptr; }

private:
    // Must stay declared before data_: members are initialised in declaration order, so the zero
    // is set first and VfsReadFile then writes the real size over it. The other way round the zero
    // would wipe the size just read.
    uint32_t size_ = 0;
    char* data_;
};

void LogImage(const char* what, const std::string& name) {
    if (g_hge != nullptr) {
        g_hge->System_Log("Jigsaw: the %s \"%s\" %s", what, name.c_str(),
                          name.empty() ? "is not named" : "is missing or not a PNG image");
    }
}

// Only PNG images are cut and drawn; anything else is refused like a missing file.
bool UsableImage(const FileBytes& file, const char* what, const std::string& name) {
    if (file.Present() && HasPngSignature(file.Bytes(), file.Size())) {
        return true;
    }
    LogImage(what, name);
    return false;
}

// The caller owns both the sprite and its texture and gives them back through FreeSprite; null
// means no texture could be made.
hgeSprite* SpriteOf(const FileBytes& file, bool whiteKeyed) {
    int width = 0, height = 0;
    HTEXTURE texture = LoadTextureFromMemory(file.Bytes(), file.Size(), &width, &height);
    if (texture == nullptr) {
        return nullptr;
    }
    if (whiteKeyed) {
        ApplyColorKey(texture, 1.0f, 1.0f, 1.0f);
    }
    return new hgeSprite(texture, 0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height));
}

void FreeSprite(hgeSprite** sprite) {
    if (*sprite != nullptr) {
        if (g_hge != nullptr) {
            // An hgeSprite does not free its texture, so the handle is taken from it and released
            // before the sprite is deleted.
            g_hge->Texture_Free((*sprite)->GetTexture());
        }
        delete *sprite;
        *sprite = nullptr;
    }
}

CProfile* Player() {
    return g_profileManager.GetCurrentProfile();
}

// The pointers refer into desc, so they hold only as long as it does. An unknown mode yields two
// nulls, which BuildPuzzle turns into an empty name and so into a refused mask.
std::pair<const std::string*, const std::string*> MaskFiles(const TClassicPuzzleDesc& desc, int mode) {
    switch (mode) {
        case 0:
            return {&desc.mask_alghorithm1, &desc.mask_blur1};
        case 1:
            return {&desc.mask_alghorithm2, &desc.mask_blur2};
        case 2:
            return {&desc.mask_alghorithm3, &desc.mask_blur3};
        case 3:
            return {&desc.mask_alghorithm4, &desc.mask_blur4};
        default:
            return {nullptr, nullptr};
    }
}

}  // namespace

CClassicPuzzle::~CClassicPuzzle() {
    ReleasePuzzle();
    g_eventDispatcher.RemoveSubscriber(this);
    HideAidButtons();
}

bool CClassicPuzzle::LoadSceneFromGame(TGame* record) {
    return record != nullptr && LoadPuzzle(record->path.c_str());
}

bool CClassicPuzzle::LoadPuzzle(const char* path) {
    // Filled apart from m_desc, so a failed read leaves the current description untouched.
    TClassicPuzzleDesc desc;
    if (path == nullptr || !LoadXmlWithPackFallback(path, kPuzzleRoot, &desc)) {
        if (g_hge != nullptr) {
            g_hge->System_Log("Jigsaw: no description \"%s\" with the root \"%s\"",
                              path != nullptr ? path : "", kPuzzleRoot);
        }
        return false;
    }
    m_desc = std::move(desc);
    BuildPuzzle();
    // True speaks for the description alone; whether the cut worked is told by m_built.
    return true;
}

void CClassicPuzzle::BuildPuzzle() {
    CProfile* profile = Player();
    const FileBytes picture(m_desc.Name_Puzzle);
    if (profile == nullptr || !UsableImage(picture, "picture", m_desc.Name_Puzzle)) {
        return;
    }
    m_builtMode = profile->settings.puzzleSetting;
    const auto [maskName, blurName] = MaskFiles(m_desc, m_builtMode);
    const FileBytes mask(maskName != nullptr ? *maskName : std::string());
    if (!UsableImage(mask, "mask", maskName != nullptr ? *maskName : std::string())) {
        return;
    }
    const FileBytes blur(blurName != nullptr ? *blurName : std::string());
    // The shading is optional. Present comes first so that a missing file is passed over without a
    // log line.
    const bool shaded = blur.Present() && UsableImage(blur, "edge shading", *blurName);
    const FileBytes back(m_desc.back);
    m_pictureSprite = SpriteOf(picture, false);
    m_gridSprite = SpriteOf(mask, true);
    if (UsableImage(back, "background", m_desc.back)) {
        m_backSprite = SpriteOf(back, false);
    }
    m_built = BuildPieceTextures(mask.Bytes(), mask.Size(), picture.Bytes(), picture.Size(),
                                 shaded ? blur.Bytes() : nullptr, shaded ? blur.Size() : 0, &m_pieces) &&
              !m_pieces.empty();
    DealPieces();
}

void CClassicPuzzle::DealPieces() {
    m_loosePieces.clear();
    for (const auto& [offset, piece] : m_pieces) {
        LoosePiece loose;
        loose.orientation = g_hge->Random_Int(1, 4);
        if (m_desc.rects.empty()) {
            // Without areas to scatter over, the piece waits at the picture's corner.
            loose.x = m_desc.position.x;
            loose.y = m_desc.position.y;
        } else {
            // Random_Int includes its upper bound, hence the minus one: three areas give an index
            // from 0 to 2.
            const TRECT& area = m_desc.rects[static_cast<size_t>(
                g_hge->Random_Int(0, static_cast<int>(m_desc.rects.size()) - 1))];
            // The point is the piece's centre, so the piece can reach half its size beyond the
            // area.
            loose.x = static_cast<float>(g_hge->Random_Int(area.left, area.right));
            loose.y = static_cast<float>(g_hge->Random_Int(area.top, area.bottom));
        }
        m_loosePieces[piece] = loose;
    }
}

void CClassicPuzzle::ReleasePuzzle() {
    for (auto& [offset, piece] : m_pieces) {
        // Sprites are freed through m_pieces alone; the placed and loose maps hold the same
        // pointers and are just cleared, or a piece would be freed twice.
        FreeSprite(&piece);
    }
    m_pieces.clear();
    m_placedPieces.clear();
    m_loosePieces.clear();
    m_heldPiece = nullptr;
    m_built = false;
    for (hgeSprite** sprite : {&m_pictureSprite, &m_gridSprite, &m_backSprite}) {
        FreeSprite(sprite);
    }
}

void CClassicPuzzle::ReloadIfModeChanged() {
    CProfile* profile = Player();
    if (profile != nullptr && profile->settings.puzzleSetting != m_builtMode) {
        // Released first, because BuildPuzzle overwrites the sprite pointers without freeing them.
        // Placed pieces are lost with the old cut.
        ReleasePuzzle();
        BuildPuzzle();
    }
}

std::pair<int, int> CClassicPuzzle::OffsetOf(const hgeSprite* piece) const {
    for (const auto& [offset, sprite] : m_pieces) {
        if (sprite == piece) {
            return offset;
        }
    }
    return {0, 0};
}

// Both texts, and true: the window keeps a game's text only then, so the placed pieces are
// there when the player comes back.
bool CClassicPuzzle::StoreState(TLocationState* record) {
    const std::string text = Serialize();
    if (record == nullptr || text.empty()) {
        return false;
    }
    record->stateText1 = record->stateText4 = text;
    return true;
}

bool CClassicPuzzle::Activate(TLocationState* record, bool /*flag*/) {
    if (record == nullptr || m_owner == nullptr) {
        return false;
    }
    const bool loaded = LoadPuzzle(m_owner->path.c_str());
    if (loaded) {
        // A refused text is no failure: the pieces dealt by LoadPuzzle simply stay loose.
        static_cast<void>(Deserialize(record->stateText4));
    }
    return loaded;
}

std::string CClassicPuzzle::Serialize() {
    TPairStrExVec record;
    record.mode = m_builtMode;
    // Only placed pieces are written, so loose ones get a new random spot and turn when the game
    // is opened again.
    for (const auto& [offset, piece] : m_placedPieces) {
        record.vector.push_back({offset.first, offset.second});
    }
    return WriteSaveRecord(record);
}

bool CClassicPuzzle::Deserialize(const std::string& text) {
    TPairStrExVec record;
    CProfile* profile = Player();
    if (profile == nullptr || !ReadSaveRecord(text, &record)) {
        return false;
    }
    m_builtMode = record.mode;
    // Offsets come from one mask and mean nothing for another, so the layout is dropped and
    // m_builtMode goes back to the mode of the profile.
    if (record.mode != profile->settings.puzzleSetting) {
        m_builtMode = profile->settings.puzzleSetting;
        return false;
    }
    // An offset that names no piece is left out; the pieces named are placed.
    for (const TPairStr& entry : record.vector) {
        const auto found = m_pieces.find({entry.first, entry.second});
        if (found == m_pieces.end()) {
            LogSkippedSaveEntry("a placed piece is not one of the picture's",
                                (std::to_string(entry.first) + "," + std::to_string(entry.second)).c_str());
            continue;
        }
        // A piece sits in exactly one of the two maps, so placing it here also takes it out of the
        // loose ones. A repeated entry changes nothing.
        m_placedPieces[found->first] = found->second;
        m_loosePieces.erase(found->second);
    }
    return true;
}
