target_sources(quillform_core PRIVATE
    host/AEError.cpp
    host/HostLog.cpp
    host/HostMatrix.cpp
    host/HostStrings.cpp
    host/JsQuote.cpp
    host/LayerControls.cpp
    host/LayerStreamValue.cpp
    host/ModelPath.cpp
    host/ModuleGlobals.cpp
    host/ObjectData.cpp
    host/QaRunner.cpp
    host/RecordNumbers.cpp
    host/ScriptBridge.cpp
    host/UserMessages.cpp
)
