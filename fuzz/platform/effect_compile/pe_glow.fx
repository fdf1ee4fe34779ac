// A glow: the bright parts of the picture, widened and added over it.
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

static const float2 kTexel = float2(0.0009765625, 0.0013020833);

float4 PS(float2 uv : TEXCOORD0) : COLOR0
{
    float4 base = tex2D(s0, uv);
    float4 glow = 0;
    for (int i = -2; i <= 2; ++i) {
        for (int j = -2; j <= 2; ++j) {
            float4 c = tex2D(s0, uv + float2(i, j) * kTexel * 2.0);
            glow += max(c - 0.6, 0.0);
        }
    }
    return float4(base.rgb + glow.rgb * 0.2 * g_cColor.rgb, base.a);
}

technique Glow
{
    pass P0
    {
        VertexShader = compile vs_2_0 VS();
        PixelShader = compile ps_2_0 PS();
        ZEnable = false;
        CullMode = None;
    }
}
