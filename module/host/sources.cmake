target_sources(quillform_core PRIVATE
    host/AEError.cpp
    host/CommandHook.cpp
    host/EffectActions.cpp
    host/EntryPoint.cpp
    host/HostLog.cpp
    host/HostStrings.cpp
    host/IdleHook.cpp
    host/JsQuote.cpp
    host/LayerControls.cpp
    host/ModelPath.cpp
    host/ModuleGlobals.cpp
    host/ObjectData.cpp
    host/QaRunner.cpp
    host/RecordNumbers.cpp
    host/ScriptBridge.cpp
    host/UserMessages.cpp
)
