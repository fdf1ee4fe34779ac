// The untouched picture, blended by g_cColor's alpha: the last step of a post-effect fade.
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

float4 PS(float2 uv : TEXCOORD0) : COLOR0
{
    return float4(tex2D(s0, uv).rgb * g_cColor.rgb, g_cColor.a);
}

technique Default
{
    pass P0
    {
        VertexShader = compile vs_2_0 VS();
        PixelShader = compile ps_2_0 PS();
        ZEnable = false;
        CullMode = None;
        AlphaBlendEnable = true;
        SrcBlend = SrcAlpha;
        DestBlend = InvSrcAlpha;
    }
}
