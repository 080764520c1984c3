/*
 * Builds the preset panel from the layout's control list and turns its value changes into program
 * selection, renaming, file dialogs and the per-user store. open starts a 50 ms timer that calls
 * idle. idle keeps the menu and the name field in step with the effect's program table and takes
 * the answer of the one file dialog that may be pending. Records are built from, and read into,
 * the effect's program memory through the presets record functions. The panel is updated only
 * after a record reads as Loaded. The folder and file names last used are read by
 * loadRegistryDefaults and written back by the destructor.
 */
#include "presets/CPresetSystemEditor.h"

#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/Timer.h"
#include "presets/CPSKickButton.h"
#include "presets/CPSRockerSwitch.h"
#include "presets/CPresetSystemEffect.h"
#include "presets/CSaveLoadButton.h"
#include "presets/PresetFileIo.h"
#include "presets/PresetPanelLayout.h"
#include "toolkit/CBitmap.h"
#include "toolkit/CFileDialogStyle.h"
#include "toolkit/CFontDesc.h"
#include "toolkit/CFrame.h"
#include "toolkit/CNewFileSelector.h"
#include "toolkit/COptionMenu.h"
#include "toolkit/CTextEdit.h"

using namespace velda::gui;
namespace presets = velda::presets;
namespace layout = velda::layout;

namespace {

// This is the period of the idle timer, so a finished file dialog is taken within one period.
constexpr uint32_t kIdlePeriodMs = 50;
// This is the number of rows per column in the program menu; a 40-program table would fill three
// columns (15, 15, 10).
constexpr int32_t kMenuItemsPerColumn = 15;
// Program names are read up to this many bytes at most, because the effect's name field need not
// end in a zero byte.
constexpr size_t kNameSize = CPresetSystemEffect::kProgramNameSize;
// One byte of the location buffer is kept for the terminating zero, so longer folders and file
// names are not remembered.
constexpr size_t kMaxLocationLength = presets::locationBufferSize - 1;

constexpr CColor kNameFontColor{36, 36, 32, 255};
constexpr CColor kNameBackColor{209, 227, 238, 255};
constexpr CColor kNameFrameColor{36, 36, 32, 255};

// Reads a fixed-size name field that may lack a terminator, stopping at the first zero byte or
// after kNameSize bytes.
std::string nameText(const char* field) { return std::string(field, strnlen(field, kNameSize)); }

// Applies the same cut to text from outside, and a null pointer gives an empty name.
std::string cutName(const char* text) { return std::string(text ? text : "", text ? strnlen(text, kNameSize) : 0); }

std::string workingDirectory()
{
    // A folder the narrow character set cannot spell starts the panel without one.
    try {
        // The error_code overload of current_path reports failure without throwing. The catch
        // covers path.string(), which throws when the conversion fails.
        std::error_code error;
        const auto path = std::filesystem::current_path(error);
        if (error) return {};
        std::string text = path.string();
        // A folder too long for the location store gives an empty folder, the same as a failure.
        return text.size() <= kMaxLocationLength ? text : std::string();
    } catch (...) {
        return {};
    }
}

const presets::PresetFileType& fileTypeOf(bool bank) { return bank ? presets::bankFileType : presets::presetFileType; }

}  // namespace

// The first folder is the process's working directory, and loadRegistryDefaults may later replace
// it with the stored one.
CPresetSystemEditor::CPresetSystemEditor(AudioEffect* e) : AEffGUIEditor(e), currentFolder(workingDirectory()) {}

CPresetSystemEditor::~CPresetSystemEditor()
{
    // Cancels any pending dialog and destroys the timer, as close does, before the locations are
    // written.
    dropFileRequest();
    idleTimer.reset();
    storeRecentLocations();
}

// Without this call hasPlacement stays false, so open refuses and isPanelTag answers false for
// every tag. A null key leaves the key empty, which disables every store command.
void CPresetSystemEditor::setPresetPanel(const layout::PanelPlacement& p, const char* registryKeyName)
{
    placement = p;
    hasPlacement = true;
    registryKey = registryKeyName ? registryKeyName : "";
}

// A tag belongs to the panel when it equals tagBase plus one of the layout's offsets. For example,
// with tagBase 100 and offset 13, tag 113 is a panel tag.
bool CPresetSystemEditor::isPanelTag(int32_t tag) const
{
    if (!hasPlacement) return false;
    for (const auto& control : layout::presetPanelControls())
        if (tag == placement.tagBase + control.tagOffset) return true;
    return false;
}

// Answers null for an effect of another type or one without a program table, and every command
// below then does nothing.
CPresetSystemEffect* CPresetSystemEditor::presetEffect() const
{
    auto* e = dynamic_cast<CPresetSystemEffect*>(effect);
    return e && e->hasProgramTable() ? e : nullptr;
}

presets::RecordLayout CPresetSystemEditor::recordLayout() const
{
    CPresetSystemEffect* e = presetEffect();
    // Gives an all-zero layout without an effect, and the record commands check presetEffect
    // before using it.
    if (!e) return {0, 0, 0};
    return {e->getUniqueId(), e->programParamCount(), e->programCount()};
}

bool CPresetSystemEditor::isIdleTimerRunning() const { return idleTimer && idleTimer->isRunning(); }

// ---------------------------------------------------------------------------------------------
// Panel

bool CPresetSystemEditor::open(void*)
{
    if (!frame || !presetEffect() || !hasPlacement) return false;
    // A second open while the name field exists does nothing, so the panel is never built twice.
    if (nameField) return true;
    buildPanel();
    // The timer calls idle on this editor; close and the destructor reset it before the editor
    // goes away.
    idleTimer = std::make_unique<velda::platform::Timer>(kIdlePeriodMs, [this] { idle(); });
    idleTimer->start();
    return true;
}

void CPresetSystemEditor::close()
{
    dropFileRequest();
    idleTimer.reset();
    // Clearing the pointers makes refreshProgramMenu and the handlers see no panel, and a null
    // nameField lets a later open build the panel again. The controls themselves were handed to
    // the frame by addView.
    nameField = nullptr;
    programMenu = nullptr;
    rocker = nullptr;
    loadBankButton = saveBankButton = loadPresetButton = savePresetButton = nullptr;
    defaultBankButton = defaultPresetButton = nullptr;
    storeAButton = storeBButton = recallAButton = recallBButton = nullptr;
}

void CPresetSystemEditor::buildPanel()
{
    CPresetSystemEffect* e = presetEffect();
    const int current = e->getCurrentProgramIndex();
    const int32_t base = placement.tagBase;
    // One background bitmap is shared by the name field and the menu, which draw it at their own
    // offsets; its creation reference is released after the loop.
    auto* panelBackground = new CBitmap(placement.background);

    // Creates one control per layout entry, in the layout's order, and stores each in the member
    // slot chosen by its tag offset.
    for (const auto& spec : layout::presetPanelControls()) {
        const layout::Rect r = layout::panelControlRect(spec, placement);
        CRect rect(r.left, r.top, r.right, r.bottom);
        const int32_t tag = base + spec.tagOffset;
        CBitmap* bitmap = spec.bitmap ? new CBitmap(spec.bitmap) : nullptr;
        // Each image strip is split into spec.images equal frames; a 90-pixel bitmap with 3 images
        // gives 30-pixel frames. Without a loaded bitmap, the control's own height is used.
        const CCoord imageHeight = bitmap && bitmap->isLoaded() ? bitmap->getHeight() / spec.images : rect.height();
        CControl* control = nullptr;
        switch (spec.kind) {
        case layout::PanelControlKind::nameField: {
            const CCoord middle = (placement.smallRowTop + placement.smallRowBottom) / 2.0;
            const CCoord half = kNormalFontSmall->getSize() / 2.0;
            // Recentres the field on the small row, one font height tall plus 2 pixels above and
            // below. A row from 100 to 120 with a 10-point font gives 103 to 117.
            rect.top = middle - half - 2;
            rect.bottom = middle + half + 2;
            nameField = new CTextEdit(rect, this, tag, nameText(e->programName(current)).c_str(), panelBackground);
            nameField->setBackOffset(CPoint(rect.left, rect.top));
            nameField->setFont(kNormalFontSmall);
            nameField->setFontColor(kNameFontColor);
            nameField->setBackColor(kNameBackColor);
            nameField->setFrameColor(kNameFrameColor);
            nameField->setHoriAlign(kCenterText);
            control = nameField;
            break;
        }
        case layout::PanelControlKind::programMenu:
            programMenu = new COptionMenu(rect, this, tag, panelBackground, nullptr,
                                          kPopupStyle | kCheckStyle | kNoTextStyle | kNoDrawStyle);
            programMenu->setBackOffset(CPoint(rect.left, rect.top));
            programMenu->setNbItemsPerColumn(kMenuItemsPerColumn);
            // The entries are the program names in table order, so an entry's index is its program
            // index.
            for (int i = 0; i < e->programCount(); ++i) programMenu->addEntry(nameText(e->programName(i)).c_str());
            programMenu->setCurrent(current);
            control = programMenu;
            break;
        case layout::PanelControlKind::rocker:
            rocker = new CPSRockerSwitch(rect, this, tag, imageHeight, bitmap);
            control = rocker;
            break;
        case layout::PanelControlKind::saveLoadButton: {
            auto* button = new CSaveLoadButton(rect, this, tag, imageHeight, bitmap);
            // Any save/load offset other than the first three lands in savePresetButton.
            CSaveLoadButton** slot = spec.tagOffset == kLoadBankTag     ? &loadBankButton
                                     : spec.tagOffset == kSaveBankTag   ? &saveBankButton
                                     : spec.tagOffset == kLoadPresetTag ? &loadPresetButton
                                                                        : &savePresetButton;
            *slot = button;
            control = button;
            break;
        }
        case layout::PanelControlKind::kickButton:
        case layout::PanelControlKind::doubleClickButton: {
            const bool doubleClick = spec.kind == layout::PanelControlKind::doubleClickButton;
            auto* button = new CPSKickButton(rect, this, tag, imageHeight, bitmap, doubleClick);
            // Any kick-button offset other than the first five lands in recallBButton.
            CPSKickButton** slot = spec.tagOffset == kDefaultBankTag     ? &defaultBankButton
                                   : spec.tagOffset == kDefaultPresetTag ? &defaultPresetButton
                                   : spec.tagOffset == kStoreATag        ? &storeAButton
                                   : spec.tagOffset == kStoreBTag        ? &storeBButton
                                   : spec.tagOffset == kRecallATag       ? &recallAButton
                                                                         : &recallBButton;
            *slot = button;
            control = button;
            break;
        }
        }
        // Releases the creation reference once the control has been given the bitmap.
        if (bitmap) bitmap->forget();
        // control stays null only for a kind the switch does not handle, and nothing is added
        // then.
        if (control) frame->addView(control);
    }
    panelBackground->forget();
}

void CPresetSystemEditor::idle()
{
    // On each timer tick the panel is refreshed from the table, then the base editor's idle runs,
    // then a finished dialog is taken.
    refreshProgramMenu();
    AEffGUIEditor::idle();
    pollFileRequest();
}

// Keeps menu and name field true to the table when programs change behind the panel's back
// (a host restoring its state chunk while the editor is open).
void CPresetSystemEditor::refreshProgramMenu()
{
    CPresetSystemEffect* e = presetEffect();
    if (!e || !programMenu || !nameField) return;
    // Compares only the entries present in both the table and the menu, and writes a name only
    // when it differs, so unchanged entries are not rewritten every tick.
    for (int i = 0; i < e->programCount() && i < programMenu->getNbEntries(); ++i) {
        const std::string name = nameText(e->programName(i));
        if (name != programMenu->getEntry(i)) programMenu->setEntry(i, name.c_str());
    }
    const int current = e->getCurrentProgramIndex();
    if (programMenu->getCurrent() != current) programMenu->setCurrent(current);
    // A name being typed is not overwritten by the stored one.
    if (!nameField->isEditing()) {
        const std::string name = nameText(e->programName(current));
        if (name != nameField->getText()) nameField->setText(name.c_str());
    }
}

void CPresetSystemEditor::showProgramName(int index, const char* name)
{
    if (nameField) nameField->setText(name);
    if (programMenu) programMenu->setEntry(index, name);
}

void CPresetSystemEditor::programNameChanged(const char* name)
{
    CPresetSystemEffect* e = presetEffect();
    if (!e) return;
    // The effect reports a new name for its current program, and the name is cut to the name size
    // before display.
    showProgramName(e->getCurrentProgramIndex(), cutName(name).c_str());
}

void CPresetSystemEditor::applyProgram(int index)
{
    CPresetSystemEffect* e = presetEffect();
    // Indices outside the table are ignored.
    if (!e || index < 0 || index >= e->programCount()) return;
    const std::string name = nameText(e->programName(index));
    if (programMenu) programMenu->setCurrent(index);
    if (nameField) nameField->setText(name.c_str());
    // The name is read before the selection and written back afterwards, so the effect's current
    // name matches the table entry.
    e->selectProgram(index);
    e->setCurrentProgramName(name.c_str());
}

void CPresetSystemEditor::renameCurrentProgram(const char* text)
{
    CPresetSystemEffect* e = presetEffect();
    if (!e) return;
    const std::string name = cutName(text);
    showProgramName(e->getCurrentProgramIndex(), name.c_str());
    e->setCurrentProgramName(name.c_str());
}

void CPresetSystemEditor::beginEdit(int32_t index)
{
    // Gestures for tags outside the panel still reach the host.
    if (!isPanelTag(index)) AEffGUIEditor::beginEdit(index);
}

void CPresetSystemEditor::endEdit(int32_t index)
{
    if (!isPanelTag(index)) AEffGUIEditor::endEdit(index);
}

void CPresetSystemEditor::valueChanged(CControl* control)
{
    // Tags outside the panel are not handled here.
    if (!control || !isPanelTag(control->getTag())) return;
    CPresetSystemEffect* e = presetEffect();
    if (!e) return;
    const float value = control->getValue();
    switch (control->getTag() - placement.tagBase) {
    case kNameTag:
        if (control == nameField) renameCurrentProgram(nameField->getText());
        break;
    case kRockerTag: {
        const int current = e->getCurrentProgramIndex();
        // The rocker steps one program and stops at either end: +1 on the last program reselects
        // it, and -1 on program 0 reselects 0.
        if (value > 0)
            applyProgram(current + 1 < e->programCount() ? current + 1 : current);
        else if (value < 0)
            applyProgram(current > 0 ? current - 1 : 0);
        break;
    }
    case kLoadBankTag:
        // A value of exactly 0.5 asks for an endian-reversed load, and any other value loads
        // normally.
        loadBank(value == 0.5f);
        break;
    case kSaveBankTag:
        saveBank();
        break;
    case kLoadPresetTag:
        loadPreset(value == 0.5f);
        break;
    case kSavePresetTag:
        savePreset();
        break;
    case kMenuTag: {
        if (control != programMenu) break;
        // The menu value is rounded to the nearest index, so 2.6 gives 3; out-of-range results are
        // ignored.
        const int chosen = int(value + 0.5f);
        if (chosen < 0 || chosen >= e->programCount() || chosen >= programMenu->getNbEntries()) break;
        programMenu->setCurrent(chosen);
        // The chosen entry's title is copied before the selection and becomes the program's
        // current name.
        const std::string title = programMenu->getEntry(chosen);
        e->selectProgram(chosen);
        e->setCurrentProgramName(title.c_str());
        if (nameField) nameField->setText(title.c_str());
        break;
    }
    case kDefaultBankTag:
        // Values below 0.75 delete the stored default and higher ones store it; with the
        // double-click button's values, 1 stores and 0.5 deletes.
        value < 0.75f ? deleteDefaultBank() : storeDefaultBank();
        break;
    case kDefaultPresetTag:
        value < 0.75f ? deleteDefaultPreset() : storeDefaultPreset();
        break;
    case kStoreATag:
        storeMemo(Memo::A);
        break;
    case kStoreBTag:
        storeMemo(Memo::B);
        break;
    case kRecallATag:
        recallMemo(Memo::A);
        break;
    case kRecallBTag:
        recallMemo(Memo::B);
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------------------------------------
// Records

std::vector<uint8_t> CPresetSystemEditor::saveBankRecord()
{
    CPresetSystemEffect* e = presetEffect();
    if (!e) return {};
    const auto layout = recordLayout();
    // Reads the whole table as one span starting at program 0's record, so the effect's records
    // must lie next to each other for tableSize bytes.
    return presets::makeBankRecord(layout, std::span<const uint8_t>(e->programRecord(0), layout.tableSize()));
}

std::vector<uint8_t> CPresetSystemEditor::savePresetRecord()
{
    CPresetSystemEffect* e = presetEffect();
    if (!e) return {};
    const auto layout = recordLayout();
    // A preset record carries only the current program's record.
    return presets::makePresetRecord(
        layout, std::span<const uint8_t>(e->programRecord(e->getCurrentProgramIndex()), layout.programRecordSize()));
}

bool CPresetSystemEditor::loadPresetRecord(std::span<const uint8_t> record, bool reversed)
{
    CPresetSystemEffect* e = presetEffect();
    if (!e) return false;
    const int current = e->getCurrentProgramIndex();
    const auto layout = recordLayout();
    const std::span<uint8_t> program(e->programRecord(current), layout.programRecordSize());
    // The record is read straight into the current program's memory.
    if (presets::readPresetRecord(layout, record, reversed, program) != presets::RecordResult::Loaded) return false;
    // Takes the name from the loaded record, shows it, sets it as the current name, and reselects
    // the program with its new values.
    const std::string name = nameText(e->programName(current));
    showProgramName(current, name.c_str());
    e->setCurrentProgramName(name.c_str());
    e->selectProgram(current);
    return true;
}

bool CPresetSystemEditor::loadBankRecord(std::span<const uint8_t> record, bool reversed)
{
    CPresetSystemEffect* e = presetEffect();
    if (!e) return false;
    // Program 0 is selected before the read, even when the read then fails.
    e->selectProgram(0);
    const auto layout = recordLayout();
    const std::span<uint8_t> table(e->programRecord(0), layout.tableSize());
    if (presets::readBankRecord(layout, record, reversed, table) != presets::RecordResult::Loaded) return false;
    // Each entry is renamed while the menu is set to it, and the menu is left on program 0
    // afterwards.
    for (int i = 0; programMenu && i < e->programCount(); ++i) {
        programMenu->setCurrent(i);
        programMenu->setEntry(i, nameText(e->programName(i)).c_str());
    }
    if (programMenu) programMenu->setCurrent(0);
    if (nameField) nameField->setText(nameText(e->programName(0)).c_str());
    e->selectProgram(0);
    return true;
}

// ---------------------------------------------------------------------------------------------
// Files

std::string CPresetSystemEditor::rememberChosenPath(FileKind kind, const std::string& path)
{
    const auto chosen = presets::splitChosenPath(path);
    // A path that splitChosenPath cannot take apart is joined to the current folder, and nothing
    // is remembered.
    if (!chosen) return presets::joinPath(currentFolder, path);
    // Locations longer than the store keeps are used but not remembered.
    if (chosen->folder.size() <= kMaxLocationLength && chosen->fileName.size() <= kMaxLocationLength) {
        // Both kinds share one folder, and only the file name of this kind is kept.
        currentFolder = chosen->folder;
        (kind == FileKind::Bank ? currentBankFile : currentPresetFile) = chosen->fileName;
    }
    return path;
}

void CPresetSystemEditor::loadFile(FileKind kind, bool reversed)
{
    // With no frame, no dialog can be attached.
    if (!frame) return;
    const bool bank = kind == FileKind::Bank;
    // The lambda captures by reference, which is valid because startFileRequest calls it before
    // returning.
    startFileRequest({kind, false, reversed}, [&](CNewFileSelector& selector) {
        if (bank)
            selector.setTitle(reversed ? "Load bank (endian-reversed)" : "Load bank");
        else
            selector.setTitle(reversed ? "Load preset (endian-reversed)" : "Load preset");
        selector.setInitialDirectory(currentFolder.c_str());
        selector.addFileExtension(CFileExtension(fileTypeOf(bank).description, fileTypeOf(bank).extension));
        selector.setAllowMultiFileSelection(false);
    });
}

void CPresetSystemEditor::saveFile(FileKind kind)
{
    if (!frame) return;
    const bool bank = kind == FileKind::Bank;
    startFileRequest({kind, true, false}, [&](CNewFileSelector& selector) {
        selector.setTitle(bank ? "Save bank" : "Save preset");
        selector.setInitialDirectory(currentFolder.c_str());
        // Save dialogs offer the last file name of the same kind and default to that kind's
        // extension.
        selector.setDefaultSaveName((bank ? currentBankFile : currentPresetFile).c_str());
        selector.setDefaultExtension(CFileExtension(fileTypeOf(bank).description, fileTypeOf(bank).extension));
    });
}

// One dialog at a time: a new command closes the dialog of the one before.
void CPresetSystemEditor::startFileRequest(const FileRequest& request,
                                           const std::function<void(CNewFileSelector&)>& describe)
{
    dropFileRequest();
    CNewFileSelector* selector = CNewFileSelector::create(
        frame, request.save ? CNewFileSelector::kSelectSaveFile : CNewFileSelector::kSelectFile);
    // Without a selector the command ends, and no earlier request is left pending.
    if (!selector) return;
    describe(*selector);
    CFileDialogStyle look;
    look.font = kNormalFontSmall;
    look.text = kNameFontColor;
    look.back = kNameBackColor;
    look.frame = kNameFrameColor;
    look.selection = kNameFrameColor;
    selector->setDialogStyle(look);
    // A dialog that fails to start is released at once, and nothing is left pending.
    if (!selector->run()) {
        selector->forget();
        return;
    }
    // The request is kept with the selector because pollFileRequest handles the answer later.
    fileSelector = selector;
    fileRequest = request;
}

void CPresetSystemEditor::dropFileRequest()
{
    // The member is cleared before cancel and release, so idle cannot poll a selector that is
    // being released.
    CNewFileSelector* selector = fileSelector;
    fileSelector = nullptr;
    if (!selector) return;
    selector->cancel();
    selector->forget();
}

// The answer of a file dialog arrives here, at idle, never inside the click that asked for it.
void CPresetSystemEditor::pollFileRequest()
{
    // Nothing happens while the dialog runs, and a finished dialog is taken exactly once.
    if (!fileSelector || fileSelector->poll() == CNewFileSelector::Status::running) return;
    CNewFileSelector* selector = fileSelector;
    // The member is cleared first, so a later idle cannot handle the same answer again.
    fileSelector = nullptr;
    const bool chosen =
        selector->getStatus() == CNewFileSelector::Status::chosen && selector->getNumSelectedFiles() == 1;
    const std::string path = chosen ? selector->getSelectedFile(0) : "";
    selector->forget();
    // The selector is released even when the effect is gone.
    if (!chosen || !presetEffect()) return;

    const bool bank = fileRequest.kind == FileKind::Bank;
    const std::string fullPath = rememberChosenPath(fileRequest.kind, path);
    if (fileRequest.save) {
        const auto record = bank ? saveBankRecord() : savePresetRecord();
        // An empty record, meaning there is no effect, writes no file.
        if (!record.empty()) presets::writeRecordFile(fullPath, record);
        return;
    }
    const auto layout = recordLayout();
    // The expected size for the kind is passed to readRecordFile.
    const auto bytes = presets::readRecordFile(fullPath, bank ? layout.bankRecordSize() : layout.presetRecordSize());
    if (bank)
        loadBankRecord(bytes, fileRequest.reversed);
    else
        loadPresetRecord(bytes, fileRequest.reversed);
    // The whole frame is redrawn after a load, because the loaded values may change any control.
    if (frame) frame->invalidateArea(frame->getViewSize());
}

void CPresetSystemEditor::loadPreset(bool reversed) { loadFile(FileKind::Preset, reversed); }
void CPresetSystemEditor::savePreset() { saveFile(FileKind::Preset); }
void CPresetSystemEditor::loadBank(bool reversed) { loadFile(FileKind::Bank, reversed); }
void CPresetSystemEditor::saveBank() { saveFile(FileKind::Bank); }

// ---------------------------------------------------------------------------------------------
// Per-user store

void CPresetSystemEditor::storeDefaultBank()
{
    const auto record = saveBankRecord();
    // Nothing is stored without a store key or a record.
    if (!registryKey.empty() && !record.empty())
        presets::storeRecord(registryKey, presets::StoredRecord::DefaultBank, record);
}

void CPresetSystemEditor::deleteDefaultBank()
{
    if (!registryKey.empty()) presets::deleteRecord(registryKey, presets::StoredRecord::DefaultBank);
}

void CPresetSystemEditor::storeDefaultPreset()
{
    const auto record = savePresetRecord();
    if (!registryKey.empty() && !record.empty())
        presets::storeRecord(registryKey, presets::StoredRecord::DefaultPreset, record);
}

void CPresetSystemEditor::deleteDefaultPreset()
{
    if (!registryKey.empty()) presets::deleteRecord(registryKey, presets::StoredRecord::DefaultPreset);
}

void CPresetSystemEditor::storeMemo(Memo memo)
{
    const auto record = savePresetRecord();
    if (registryKey.empty() || record.empty()) return;
    // The memory keeps the current program as a preset record under A or B.
    presets::storeRecord(registryKey, memo == Memo::A ? presets::StoredRecord::MemoA : presets::StoredRecord::MemoB,
                         record);
}

void CPresetSystemEditor::recallMemo(Memo memo)
{
    if (registryKey.empty() || !presetEffect()) return;
    const auto which = memo == Memo::A ? presets::StoredRecord::MemoA : presets::StoredRecord::MemoB;
    // Reads the memory with the preset size and loads it into the current program in normal byte
    // order.
    loadPresetRecord(presets::readStoredRecord(registryKey, which, recordLayout().presetRecordSize()), false);
}

void CPresetSystemEditor::loadRegistryDefaults()
{
    if (registryKey.empty()) return;
    const auto layout = recordLayout();
    if (presetEffect()) {
        // The bank loads first, which selects program 0, and then the default preset loads over
        // it.
        loadBankRecord(
            presets::readStoredRecord(registryKey, presets::StoredRecord::DefaultBank, layout.bankRecordSize()), false);
        loadPresetRecord(
            presets::readStoredRecord(registryKey, presets::StoredRecord::DefaultPreset, layout.presetRecordSize()),
            false);
    }
    // The stored locations replace the working-directory folder and both file names.
    const auto locations = presets::readRecentLocations(registryKey);
    currentFolder = locations.folder;
    currentBankFile = locations.bankFileName;
    currentPresetFile = locations.presetFileName;
}

void CPresetSystemEditor::storeRecentLocations()
{
    if (registryKey.empty()) return;
    // Writes the folder and both file names even when they are empty.
    presets::storeRecentLocations(registryKey, {currentFolder, currentBankFile, currentPresetFile});
}
