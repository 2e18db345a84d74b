#vertex___
#version 330 core
layout (location = 0) in vec2 position;
void main()
{
    gl_Position = vec4 (position, 0.0, 1.0);
}
#fragment___
#version 330 core
out vec4 fragColour;
void main()
{
    fragColour = vec4 (1.0, 1.0, 1.0, 1.0);
}
