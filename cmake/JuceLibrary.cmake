# Compiles JUCE's modules into a static library of their own, so that our code can carry strict
# warnings while JUCE's sources keep JUCE's flags. The library re-exports the include paths and
# definitions the module targets would have given their consumers. HOSTING adds JUCE's VST3 and
# LV2 hosting; MODAL_LOOPS allows JUCE's modal loops (runDispatchLoopUntil and the like), which
# only programs that pump the message loop themselves need.
function(quillo_add_juce_library name)
    cmake_parse_arguments(ARG "HOSTING;MODAL_LOOPS" "" "" ${ARGN})
    if(ARG_MODAL_LOOPS)
        set(modal_loops 1)
    else()
        set(modal_loops 0)
    endif()
    add_library(${name} STATIC)
    target_link_libraries(${name}
        PRIVATE
            juce::juce_audio_utils
            juce::juce_audio_processors
            juce::juce_audio_formats
            juce::juce_audio_devices
            juce::juce_gui_extra
            juce::juce_opengl
        PUBLIC
            juce::juce_recommended_config_flags
            PkgConfig::CODECS)
    target_compile_definitions(${name}
        PUBLIC
            JUCE_WEB_BROWSER=0
            JUCE_USE_CURL=1
            JUCE_LOAD_CURL_SYMBOLS_LAZILY=1
            JUCE_USE_FLAC=1
            JUCE_USE_OGGVORBIS=1
            JUCE_USE_MP3AUDIOFORMAT=1
            JUCE_MODAL_LOOPS_PERMITTED=${modal_loops}
            JUCE_FORCE_USE_LEGACY_PARAM_IDS=1
            JUCE_DISPLAY_SPLASH_SCREEN=0
            JUCE_VST3_CAN_REPLACE_VST2=0
            JUCE_REPORT_APP_USAGE=0
            JUCE_STRICT_REFCOUNTEDPOINTER=1
            JucePlugin_Build_Standalone=1
            JucePlugin_Enable_ARA=0
            JucePlugin_Name="HVN Quillo"
            $<$<BOOL:${ARG_HOSTING}>:JUCE_PLUGINHOST_VST3=1>
            $<$<BOOL:${ARG_HOSTING}>:JUCE_PLUGINHOST_LV2=1>
        INTERFACE
            $<TARGET_PROPERTY:${name},COMPILE_DEFINITIONS>)
    target_include_directories(${name} INTERFACE $<TARGET_PROPERTY:${name},INCLUDE_DIRECTORIES>)
    # JUCE 7.0.5 still calls a few curl functions that newer curl deprecates.
    target_compile_options(${name} PRIVATE -Wno-deprecated-declarations)
    # UBSan suppressions only apply to checks that can recover: JUCE's own code gets that, so
    # scripts/ubsan.supp can name its known reports; ours stays fatal at the first report.
    if(QUILLO_SANITIZE)
        target_compile_options(${name} PRIVATE -fsanitize-recover=undefined)
    endif()
    set_target_properties(${name} PROPERTIES
        POSITION_INDEPENDENT_CODE TRUE
        VISIBILITY_INLINES_HIDDEN TRUE
        C_VISIBILITY_PRESET hidden
        CXX_VISIBILITY_PRESET hidden)
endfunction()
