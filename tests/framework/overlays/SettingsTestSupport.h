/*
 * Swaps the process-wide platform hooks for recording lambdas while one object lives, and puts the
 * previous set back when it is destroyed. Each hook writes to a public container, so a test makes
 * the object, runs the code under test, then reads alerts, questions, launched and links. Before
 * any question is asked, a test queues the replies it wants in answers.
 */
#pragma once

#include "framework/overlays/PlatformServices.h"

#include <juce_gui_basics/juce_gui_basics.h>

// Replaces the platform hooks for one test: message boxes and questions are recorded (questions
// answered from a queue), programs and links are recorded instead of started.
struct RecordingPlatform
{
    struct Alert
    {
        hvnplatform::AlertIcon icon;
        juce::String title, message, button;
        // Stored exactly as passed and not owned; it may be null.
        juce::Component* associated;
    };

    // saved is initialised before the body runs, so it holds the hooks in force before this object
    // replaced them.
    RecordingPlatform() : saved (hvnplatform::hooks())
    {
        auto& h = hvnplatform::hooks();
        h.alert = [this] (hvnplatform::AlertIcon icon, const juce::String& title, const juce::String& message,
                          const juce::String& button, juce::Component* associated)
        { alerts.push_back ({ icon, title, message, button, associated }); };
        h.ask = [this] (const juce::String& title, const juce::String& message, const juce::String& yes,
                        const juce::String& cancel, juce::Component*, std::function<void (bool)> answer)
        {
            questions.add (title + " | " + message + " | " + yes + " | " + cancel);
            // Each question uses up the front answer, so queue one reply per expected question, in
            // order; once the queue is empty every further question is answered false.
            const bool a = ! answers.empty() && answers.front();
            if (! answers.empty())
                answers.erase (answers.begin());
            answer (a);
        };
        h.launch = [this] (const juce::StringArray& arguments)
        {
            launched.push_back (arguments);
            // Every launch reports success, so the code under test always takes its success path.
            return true;
        };
        h.openLink = [this] (const juce::URL& link) { links.add (link.toString (true)); };
    }

    // The recording lambdas capture this, so the old hooks must be restored here or later calls
    // would reach a destroyed object.
    ~RecordingPlatform() { hvnplatform::hooks() = saved; }

    hvnplatform::Hooks saved;
    std::vector<Alert> alerts;
    juce::StringArray questions;
    std::vector<bool> answers;
    std::vector<juce::StringArray> launched;
    juce::StringArray links;
};
