target_sources(quillform_core PRIVATE
    host/AEError.cpp
    host/EffectActions.cpp
    host/EntryPoint.cpp
    host/Hooks.cpp
    host/HostLog.cpp
    host/HostStrings.cpp
    host/JsQuote.cpp
    host/ModuleGlobals.cpp
    host/ScriptBridge.cpp
)
