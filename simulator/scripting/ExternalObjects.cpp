/*
 * Implements the ExternalObject constructor for a duktape heap on Windows. install stores the
 * ExternalObjects pointer in the global stash, where the static callbacks find it through self.
 * Constructing an object loads or reuses a DLL, records the functions its ESInitialize announces,
 * and gives the object one native method per function, with the library and function indexes held
 * as hidden properties. Libraries keep their index in libraries_ even after unload, so indexes
 * held by script objects stay valid and calls on an unloaded library raise a script error.
 */
#include "simulator/scripting/ExternalObjects.h"

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "duktape.h"

namespace sim {

namespace {

// The leading 0xFF byte makes these hidden symbol keys in duktape, so scripts cannot read or
// overwrite the stored pointer and indexes by name.
constexpr char kSelfKey[] = "\xFF" "externalObjects";
constexpr char kLibraryKey[] = "\xFF" "library";
constexpr char kFunctionKey[] = "\xFF" "function";
// The letters splitSignature accepts; 'a' means the type is decided per value by taggedArguments.
constexpr char kTypeLetters[] = "abdfsu";

template <typename Function>
Function exportOf(HMODULE module, const char* name) {
    // Converts through void* so GetProcAddress's result becomes the wanted function type; a
    // missing export gives null.
    return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

// "name_types": the part after the last "_" is the argument types when it is only type
// letters; otherwise the whole item is the name and arguments pass as they are.
std::pair<std::string, std::string> splitSignature(const std::string& item) {
    // Examples: "add_dd" gives ("add", "dd"); "get_name" stays whole because "name" has letters
    // outside the set; "f_" stays whole because its type part is empty.
    const size_t mark = item.rfind('_');
    if (mark == std::string::npos || mark + 1 == item.size()) return {item, ""};
    const std::string types = item.substr(mark + 1);
    if (types.find_first_not_of(kTypeLetters) != std::string::npos) return {item, ""};
    return {item.substr(0, mark), types};
}

[[noreturn]] void throwScriptError(duk_hthread* ctx, const std::string& message) {
    duk_push_error_object(ctx, DUK_ERR_ERROR, "%s", message.c_str());
    duk_throw_raw(ctx);
    __builtin_unreachable();  // the engine throws a C++ exception; its header doesn't say so
}

// The script values from stack index `first` on as TaggedData records; strings stay in
// `texts` for the call.
std::vector<TaggedData> taggedArguments(duk_hthread* ctx, duk_idx_t first, const std::string& types,
                                        std::vector<std::string>& texts) {
    // Arguments beyond the declared types default to 'a', so an empty types string infers every
    // argument. Reserving at least one record gives arguments.data() real storage even with no
    // arguments.
    const duk_idx_t count = std::max<duk_idx_t>(duk_get_top(ctx) - first, 0);
    std::vector<TaggedData> records;
    records.reserve(std::max<duk_idx_t>(count, 1));
    // Reserving the full count means emplace_back never reallocates, which keeps each earlier
    // record.text pointer valid.
    texts.reserve(count);
    for (duk_idx_t i = 0; i < count; ++i) {
        const duk_idx_t index = first + i;
        char letter = static_cast<size_t>(i) < types.size() ? types[i] : 'a';
        if (letter == 'a') {
            switch (duk_get_type(ctx, index)) {
                case DUK_TYPE_NUMBER: letter = 'f'; break;
                case DUK_TYPE_BOOLEAN: letter = 'b'; break;
                case DUK_TYPE_STRING: letter = 's'; break;
                case DUK_TYPE_UNDEFINED:
                // Undefined and null become '-', which the switch below turns into an undefined
                // record; objects and other types raise a script error.
                case DUK_TYPE_NULL: letter = '-'; break;
                default: throwScriptError(ctx, "Cannot pass an object to an external function");
            }
        }
        TaggedData record{};
        switch (letter) {
            case 'b':
                // Declared types use the engine's coercions: 'd' applies ToInt32, so 3.7 passes 3,
                // and 'u' keeps ToUint32's bits in the signed field.
                record.intValue = duk_to_boolean(ctx, index) ? 1 : 0;
                record.type = kTaggedBoolean;
                break;
            case 'd':
                record.intValue = duk_to_int32(ctx, index);
                record.type = kTaggedInteger;
                break;
            case 'u':
                record.intValue = static_cast<int32_t>(duk_to_uint32(ctx, index));
                record.type = kTaggedUnsigned;
                break;
            case 'f':
                record.doubleValue = duk_to_number(ctx, index);
                record.type = kTaggedDouble;
                break;
            case 's':
                texts.emplace_back(duk_to_string(ctx, index));
                record.text = texts.back().data();
                record.type = kTaggedString;
                break;
            default:
                record.type = kTaggedUndefined;
        }
        records.push_back(record);
    }
    return records;
}

}  // namespace

// Libraries a script already unloaded are skipped, so ESTerminate runs at most once per load.
ExternalObjects::~ExternalObjects() {
    for (const auto& library : libraries_) {
        if (library->loaded) terminate(*library);
    }
}

void ExternalObjects::install(duk_hthread* ctx) {
    duk_push_global_stash(ctx);
    duk_push_pointer(ctx, this);
    duk_put_prop_string(ctx, -2, kSelfKey);
    duk_pop(ctx);

    // The prototype object carrying unload becomes ExternalObject.prototype, so every constructed
    // object inherits unload.
    duk_push_c_function(ctx, &ExternalObjects::construct, DUK_VARARGS);
    duk_push_object(ctx);
    duk_push_c_function(ctx, &ExternalObjects::unload, 0);
    duk_put_prop_string(ctx, -2, "unload");
    duk_put_prop_string(ctx, -2, "prototype");
    duk_put_global_string(ctx, "ExternalObject");
}

ExternalObjects& ExternalObjects::self(duk_hthread* ctx) {
    duk_push_global_stash(ctx);
    duk_get_prop_string(ctx, -1, kSelfKey);
    auto* objects = static_cast<ExternalObjects*>(duk_get_pointer(ctx, -1));
    duk_pop_2(ctx);
    return *objects;
}

void ExternalObjects::terminate(Library& library) {
    if (library.terminate) library.terminate();
    FreeLibrary(library.module);
    library.loaded = false;
}

// The path goes through u8string so UTF-8 names reach LoadLibraryW intact. When the module is
// already loaded, this load's extra reference is released and the existing index is returned
// without calling ESInitialize again, so that constructor's further arguments go unused.
size_t ExternalObjects::load(duk_hthread* ctx, const std::string& path) {
    const std::filesystem::path file(std::u8string(path.begin(), path.end()));
    const HMODULE module = LoadLibraryW(file.c_str());
    if (module == nullptr) throwScriptError(ctx, "Cannot load the library " + path);
    for (size_t i = 0; i < libraries_.size(); ++i) {
        if (libraries_[i]->loaded && libraries_[i]->module == module) {
            FreeLibrary(module);
            return i;
        }
    }

    auto library = std::make_unique<Library>();
    library->module = module;
    library->name = path;
    // ESFreeMem and ESTerminate are optional; only ESInitialize is required.
    library->freeMem = exportOf<ESFreeMemFunc>(module, "ESFreeMem");
    library->terminate = exportOf<ESTerminateFunc>(module, "ESTerminate");
    const auto initialize = exportOf<ESInitializeFunc>(module, "ESInitialize");
    if (initialize == nullptr) {
        FreeLibrary(module);
        throwScriptError(ctx, path + " is not an external-object library: no ESInitialize");
    }
    std::vector<std::string> texts;
    // Constructor arguments after the specifier go to ESInitialize, with each type inferred from
    // its value.
    std::vector<TaggedData> arguments = taggedArguments(ctx, 1, "", texts);
    const char* announced = initialize(arguments.data(), static_cast<long>(arguments.size()));
    if (announced == nullptr) {
        FreeLibrary(module);
        throwScriptError(ctx, path + ": ESInitialize announced no functions");
    }

    // The announcement is a comma-separated list, and empty items are skipped. For example,
    // "add_dd,hello" yields add taking two 'd' arguments and hello taking its arguments as they
    // are.
    std::istringstream list(announced);
    for (std::string item; std::getline(list, item, ',');) {
        if (item.empty()) continue;
        auto [name, types] = splitSignature(item);
        const auto entry = exportOf<ESFunction>(module, name.c_str());
        if (entry == nullptr) {
            // ESInitialize has already run, so ESTerminate is called and the module freed before
            // the error is raised; the Library is never appended.
            terminate(*library);
            throwScriptError(ctx, path + " announces " + name + " but does not export it");
        }
        library->functions.push_back({name, types, entry});
    }
    library->loaded = true;
    libraries_.push_back(std::move(library));
    return libraries_.size() - 1;
}

// new ExternalObject("lib:" + path, further arguments for ESInitialize...)
int ExternalObjects::construct(duk_hthread* ctx) {
    // A plain call without new raises a TypeError.
    if (!duk_is_constructor_call(ctx)) {
        return duk_type_error(ctx, "ExternalObject must be called with new");
    }
    const std::string specifier = duk_safe_to_string(ctx, 0);
    if (specifier.rfind("lib:", 0) != 0) {
        throwScriptError(ctx, "Unsupported external object " + specifier);
    }
    ExternalObjects& objects = self(ctx);
    const size_t index = objects.load(ctx, specifier.substr(4));
    const Library& library = *objects.libraries_[index];

    // The object and each method carry the library index, and each method also carries its
    // function index, so callFunction needs no closure. A repeated announced name overwrites the
    // earlier method.
    duk_push_this(ctx);
    duk_push_uint(ctx, static_cast<duk_uint_t>(index));
    duk_put_prop_string(ctx, -2, kLibraryKey);
    for (size_t f = 0; f < library.functions.size(); ++f) {
        duk_push_c_function(ctx, &ExternalObjects::callFunction, DUK_VARARGS);
        duk_push_uint(ctx, static_cast<duk_uint_t>(index));
        duk_put_prop_string(ctx, -2, kLibraryKey);
        duk_push_uint(ctx, static_cast<duk_uint_t>(f));
        duk_put_prop_string(ctx, -2, kFunctionKey);
        duk_put_prop_string(ctx, -2, library.functions[f].name.c_str());
    }
    return 0;
}

int ExternalObjects::callFunction(duk_hthread* ctx) {
    // Reads the indexes back from the called function object itself.
    duk_push_current_function(ctx);
    duk_get_prop_string(ctx, -1, kLibraryKey);
    duk_get_prop_string(ctx, -2, kFunctionKey);
    const size_t index = duk_get_uint(ctx, -2);
    const size_t functionIndex = duk_get_uint(ctx, -1);
    duk_pop_3(ctx);

    Library& library = *self(ctx).libraries_.at(index);
    const Function& function = library.functions.at(functionIndex);
    // After unload the methods remain but throw. A later load of the same path appends a new
    // Library, because load skips unloaded entries.
    if (!library.loaded) throwScriptError(ctx, library.name + " has been unloaded");

    std::vector<std::string> texts;
    std::vector<TaggedData> arguments = taggedArguments(ctx, 0, function.types, texts);
    TaggedData result{};
    result.type = kTaggedUndefined;
    // Starts as undefined, so a function that sets no result returns undefined.
    const long code =
        function.entry(arguments.data(), static_cast<long>(arguments.size()), &result);
    // The error carries the code in its number property; for example, code 5 gives "failed with
    // error 5" with number 5.
    if (code != 0) {
        duk_push_error_object(ctx, DUK_ERR_ERROR, "External function %s failed with error %ld",
                              function.name.c_str(), code);
        duk_push_int(ctx, code);
        duk_put_prop_string(ctx, -2, "number");
        return duk_throw(ctx);
    }

    switch (result.type) {
        case kTaggedUndefined: return 0;
        case kTaggedBoolean: duk_push_boolean(ctx, result.intValue != 0); return 1;
        case kTaggedDouble: duk_push_number(ctx, result.doubleValue); return 1;
        case kTaggedInteger: duk_push_int(ctx, result.intValue); return 1;
        case kTaggedUnsigned: duk_push_uint(ctx, static_cast<uint32_t>(result.intValue)); return 1;
        case kTaggedString: {
            // The string is copied before ESFreeMem takes it back; a string result from a library
            // without ESFreeMem raises an error instead.
            if (result.text == nullptr || library.freeMem == nullptr) {
                throwScriptError(ctx, function.name + " returned a string it cannot take back");
            }
            const std::string text = result.text;
            library.freeMem(result.text);
            duk_push_lstring(ctx, text.data(), text.size());
            return 1;
        }
    }
    // Result types the switch does not recognise end here as a script error.
    throwScriptError(ctx, function.name + " returned a value of unknown type " +
                              std::to_string(result.type));
}

int ExternalObjects::unload(duk_hthread* ctx) {
    duk_push_this(ctx);
    duk_get_prop_string(ctx, -1, kLibraryKey);
    // Does nothing on an object without the hidden index, such as the prototype. Unloading affects
    // every object sharing that load, and a second unload does nothing.
    if (!duk_is_number(ctx, -1)) return 0;
    Library& library = *self(ctx).libraries_.at(duk_get_uint(ctx, -1));
    if (library.loaded) self(ctx).terminate(library);
    return 0;
}

}  // namespace sim
