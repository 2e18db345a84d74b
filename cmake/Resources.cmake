# The plug-in's embedded data: help texts, factory presets, shader texts and fonts. The fonts are
# taken from the system's font packages at build time (fonts-open-sans, fonts-font-awesome).
set(QUILLO_OPEN_SANS_DIR "/usr/share/fonts/truetype/open-sans" CACHE PATH "Folder holding the Open Sans TrueType fonts")
set(QUILLO_ICON_FONT "/usr/share/fonts/truetype/font-awesome/fontawesome-webfont.ttf" CACHE FILEPATH "The icon font (FontAwesome 4)")

set(QUILLO_RESOURCE_FILES
    ${CMAKE_CURRENT_SOURCE_DIR}/resources/shaders/QuilloLineShader.shader
    ${CMAKE_CURRENT_SOURCE_DIR}/resources/shaders/QuilloLineHQShader.shader
    ${CMAKE_CURRENT_SOURCE_DIR}/resources/shaders/RulerShader.shader
    ${CMAKE_CURRENT_SOURCE_DIR}/resources/help/help.json
    ${CMAKE_CURRENT_SOURCE_DIR}/resources/help/defaultHelp.json
    ${CMAKE_CURRENT_SOURCE_DIR}/resources/help/help.xml
    ${CMAKE_CURRENT_SOURCE_DIR}/resources/help/defaultHelp.xml
    ${CMAKE_CURRENT_SOURCE_DIR}/resources/presets/presets.xml
    ${QUILLO_OPEN_SANS_DIR}/OpenSans-Regular.ttf
    ${QUILLO_OPEN_SANS_DIR}/OpenSans-Italic.ttf
    ${QUILLO_OPEN_SANS_DIR}/OpenSans-Light.ttf
    ${QUILLO_OPEN_SANS_DIR}/OpenSans-LightItalic.ttf
    ${QUILLO_OPEN_SANS_DIR}/OpenSans-Semibold.ttf
    ${QUILLO_OPEN_SANS_DIR}/OpenSans-SemiboldItalic.ttf
    ${QUILLO_OPEN_SANS_DIR}/OpenSans-Bold.ttf
    ${QUILLO_OPEN_SANS_DIR}/OpenSans-BoldItalic.ttf
    ${QUILLO_ICON_FONT})

foreach(file IN LISTS QUILLO_RESOURCE_FILES)
    if(NOT EXISTS ${file})
        message(FATAL_ERROR "Missing resource ${file} (fonts come from the packages fonts-open-sans and fonts-font-awesome)")
    endif()
endforeach()

juce_add_binary_data(quillo_resources
    HEADER_NAME QuilloBinaryData.h
    NAMESPACE QuilloBinaryData
    SOURCES ${QUILLO_RESOURCE_FILES})

# JUCE's rule only depends on the list of file names; regenerate when a resource's content changes.
add_custom_command(
    OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/juce_binarydata_quillo_resources/JuceLibraryCode/QuilloBinaryData.h
    APPEND
    DEPENDS ${QUILLO_RESOURCE_FILES})
