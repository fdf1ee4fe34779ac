// Motion blur along g_velocity (a screen-space step in texture coordinates per sample).
float4x4 g_mWorldViewProj : WORLDVIEWPROJECTION;
float4 g_cColor = {1, 1, 1, 1};
texture g_Texture0;
sampler2D s0 = sampler_state
{
    Texture = <g_Texture0>;
    MinFilter = Linear;
    MagFilter = Linear;
    AddressU = Clamp;
    AddressV = Clamp;
};

struct VS_OUT
{
    float4 pos : POSITION;
    float2 uv : TEXCOORD0;
};

VS_OUT VS(float3 pos : POSITION, float2 uv : TEXCOORD0)
{
    VS_OUT o;
    o.pos = mul(float4(pos, 1), g_mWorldViewProj);
    o.uv = uv;
    return o;
}

float2 g_velocity = {0, 0};

float4 PS(float2 uv : TEXCOORD0) : COLOR0
{
    float4 sum = 0;
    for (int i = 0; i < 8; ++i) {
        sum += tex2D(s0, uv - g_velocity * (i / 7.0));
    }
    return sum / 8.0;
}

technique MotionBlur
{
    pass P0
    {
        VertexShader = compile vs_2_0 VS();
        PixelShader = compile ps_2_0 PS();
        ZEnable = false;
        CullMode = None;
    }
}
